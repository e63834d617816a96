// The meta list reader on any input: each item prints back as the very
// trees it was read from, and only commas stand between items.
#include "fuzz/reader_fuzz.hpp"
#include "host/syntax/meta.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vireo;
  vireo::ScratchArena arena;  // this input's values go with it
  standalone::Host host;
  auto input = fuzz::reader_input(host, data, size, &fuzz::TreeGen::args);
  if (!input) return -1;
  Cursor c = Cursor::over(*input);
  auto list = read_meta_list(c);
  if (!list.ok()) return 0;
  const TokenTree* at = input->begin();
  for (const Meta& meta : *list) {
    TokenStream printed;
    to_tokens(printed, meta);
    fuzz::check_prints_back(printed, meta.tokens);
    if (static_cast<size_t>(input->end() - at) < meta.tokens.size()) fuzz::broken("meta overrun");
    fuzz::check_prints_back(meta.tokens, fuzz::slice(at, at + meta.tokens.size()));
    at += meta.tokens.size();
    if (at != input->end() && !(at++)->is_punct(','))
      fuzz::broken("meta items not comma-separated");
  }
  if (at != input->end()) fuzz::broken("meta list left tokens unread");
  return 0;
}
