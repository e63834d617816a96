/*
 * Both readers peek at two tokens, the quote and its name, before taking either.
 */
#include "host/syntax/lifetime.hpp"

namespace vireo {

bool peek_lifetime(const Cursor& c) {
  const TokenTree* quote = c.peek(0);
  const TokenTree* name = c.peek(1);
  return quote != nullptr && quote->is_punct('\'') && quote->spacing == Spacing::Joint &&
         name != nullptr && name->is_ident();
}

Result<const TokenTree*> read_lifetime(Cursor& c) {
  if (!peek_lifetime(c)) return c.expected("lifetime");
  const TokenTree* quote = &c.next();
  c.next();
  return quote;
}

Result<Unit> read_lifetime_bounds(Cursor& c) {
  while (peek_lifetime(c)) {
    VIREO_CHECK(read_lifetime(c));
    // The `+` is taken before the next peek, so `'a + T` ends with the cursor at `T`.
    if (!c.punct('+')) break;
  }
  return Unit{};
}

}  // namespace vireo
