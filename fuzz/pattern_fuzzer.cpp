// The pattern reader on any input: a pattern prints back as read, and
// cleaning it twice changes nothing the first cleaning left.
#include "fuzz/reader_fuzz.hpp"
#include "host/syntax/pattern.hpp"
#include "src/select/clean_pattern.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vireo;
  vireo::ScratchArena arena;  // this input's values go with it
  standalone::Host host;
  auto input = fuzz::reader_input(host, data, size, &fuzz::TreeGen::pattern);
  if (!input) return -1;
  Cursor c = Cursor::over(*input);
  auto pat = read_pat_with_alternatives(c);
  if (!pat.ok()) return 0;
  TokenStream printed;
  to_tokens(printed, *pat);
  fuzz::check_prints_back(printed, fuzz::slice(input->begin(), c.ptr));
  select::clean_pattern(*pat);
  TokenStream once;
  to_tokens(once, *pat);
  Cursor again = Cursor::over(once);
  auto reread = read_pat_with_alternatives(again);
  if (!reread.ok() || !again.eof())
    fuzz::broken("a cleaned pattern does not read", standalone::to_text(once));
  select::clean_pattern(*reread);
  TokenStream twice;
  to_tokens(twice, *reread);
  fuzz::check_prints_back(twice, once);
  return 0;
}
