#include "src/entry/runtime_flavor.hpp"

#include "src/messages.hpp"

namespace vireo::entry {
namespace {

// Names of earlier releases get a pointer to the current one, any other
// text the list of flavours.
String refusal(Str text) {
  struct Retired {
    Str name;
    Message message;
  };
  constexpr Retired retired[] = {
      {"single_thread", Message::flavor_single_thread},
      {"basic_scheduler", Message::flavor_basic_scheduler},
      {"threaded_scheduler", Message::flavor_threaded_scheduler},
  };
  for (const Retired& r : retired) {
    if (text == r.name) return message(r.message);
  }
  return fill_message(Message::flavor_unknown, {{"text", text}});
}

}  // namespace

Result<RuntimeFlavor, String> RuntimeFlavor::from_str(Str text) {
  constexpr Str names[] = {"current_thread", "multi_thread", "local"};  // in Value's order
  for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i) {
    if (text == names[i]) return RuntimeFlavor(static_cast<Value>(i));
  }
  return refusal(text);
}

}  // namespace vireo::entry
