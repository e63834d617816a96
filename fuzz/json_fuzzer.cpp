// The JSON reader of the viewer's cargo metadata on any bytes: a value or a
// refusal, never a crash, and the same answer twice.
#include <string_view>

#include "fuzz/properties.hpp"
#include "tools/expand/json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vireo::ScratchArena arena;  // this input's values go with it
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto first = vireo::expand::parse_json(text);
  auto second = vireo::expand::parse_json(text);
  if (first.has_value() != second.has_value()) vireo::fuzz::broken("a second read differed");
  if (first && first->kind == vireo::expand::Json::Kind::String && first->text != second->text) {
    vireo::fuzz::broken("a string read two ways", first->text);
  }
  return 0;
}
