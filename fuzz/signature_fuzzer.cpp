// The signature reader on any input: what it reads prints back as read.
#include "fuzz/reader_fuzz.hpp"
#include "host/syntax/signature.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vireo;
  vireo::ScratchArena arena;  // this input's values go with it
  standalone::Host host;
  auto input = fuzz::reader_input(host, data, size, &fuzz::TreeGen::item);
  if (!input) return -1;
  Cursor c = Cursor::over(*input);
  auto sig = read_signature(c);
  if (!sig.ok()) return 0;
  TokenStream printed;
  to_tokens(printed, *sig);
  fuzz::check_prints_back(printed, fuzz::slice(input->begin(), c.ptr));
  return 0;
}
