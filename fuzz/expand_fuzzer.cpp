// vireo-expand on any text, with options picked by the first byte: a
// diagnostic or output with a known status, never a crash, and the same
// answer twice (the tool, like the macros, depends on its input only).
#include <string>
#include <variant>

#include "fuzz/properties.hpp"
#include "tools/expand/run.hpp"
#include "tools/expand/source_file.hpp"

namespace {

using namespace vireo::expand;

Options options_for(uint8_t choice) {
  Options o;
  o.file = "fuzz.rs";
  o.runtime = choice % 3 == 0   ? Runtime::MultiThread
              : choice % 3 == 1 ? Runtime::Rt
                                : Runtime::None;
  o.tokens = (choice & 0x04) != 0;
  if ((choice & 0x08) != 0) {
    o.cfg_mode = CfgMode::Given;
    o.cfgs.push_back(CfgSetting{"vireo_unstable", std::nullopt});
  }
  if ((choice & 0x10) != 0) o.aliases.push_back(Alias{"rt::main", "main"});
  if ((choice & 0x20) != 0) o.only = "main";
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  vireo::ScratchArena arena;  // this input's values go with it
  Options options = options_for(data[0]);
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  auto checked = check_text(SourceFile{options.file, text});
  if (std::holds_alternative<SourceError>(checked)) return 0;
  const SourceFile& file = std::get<SourceFile>(checked);
  Outcome first = run(options, file);
  if (first.status != status_clean && first.status != status_errors &&
      first.status != status_usage) {
    vireo::fuzz::broken("unknown exit status", std::to_string(first.status));
  }
  if (first.status != status_clean && first.err.empty()) {
    vireo::fuzz::broken("a failing status without a message", first.out);
  }
  Outcome second = run(options, file);
  if (second.out != first.out || second.err != first.err || second.status != first.status) {
    vireo::fuzz::broken("a second run answered differently", first.err + "\n---\n" + second.err);
  }
  return 0;
}
