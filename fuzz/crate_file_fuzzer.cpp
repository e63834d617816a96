// What the viewer's crate mode reads of each file, on any text: its `mod`
// items, `impl` blocks and `use` bindings, never a crash, every range inside
// the text.
#include <stdexcept>
#include <string>

#include "fuzz/properties.hpp"
#include "tools/expand/impl_scopes.hpp"
#include "tools/expand/module_tree.hpp"
#include "tools/expand/use_bindings.hpp"

namespace {

void check_range(const vireo::expand::Range& r, size_t size, const std::string& what) {
  if (r.known && (r.begin > r.end || r.end > size))
    vireo::fuzz::broken("a range past the text", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vireo::expand;
  vireo::ScratchArena arena;  // this input's values go with it
  std::string text(reinterpret_cast<const char*>(data), size);
  vireo::standalone::Host host;
  vireo::TokenStream tokens;
  try {
    tokens = host.stream_file(text, vireo::Edition::E2021);
  } catch (const std::runtime_error&) {
    return 0;  // not tokens: the lexer's own fuzzer covers that
  }
  for (const ModuleDecl& d : module_decls(tokens, host, CfgSet{})) {
    if (d.name.empty()) vireo::fuzz::broken("a module without a name");
    check_range(d.range, size, d.name);
  }
  for (const ImplScope& s : impl_scopes(tokens, host)) check_range(s.range, size, s.name);
  for (const UseBinding& u : use_bindings(tokens, group_loader(host))) {
    if (u.target.empty()) vireo::fuzz::broken("a use binding of nothing");
  }
  return 0;
}
