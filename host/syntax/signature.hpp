// const async unsafe extern "C" fn name<'a, T>(x: T) -> R where T: Copy
// ^~~~~ ^~~~~ ^~~~~~ ^~~~~~~~~~ ^~ ^~~~~~~~~~~~~~~~~~~~~~~~ ^~~~~~~~~~~
// A function signature. Each part is held as read, so the signature prints
// back token for token; clearing `async_token` drops the qualifier.
#pragma once

#include "host/base/option.hpp"
#include "host/base/vec.hpp"
#include "host/syntax/cursor.hpp"
#include "host/syntax/generics.hpp"
#include "host/syntax/type.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

struct FnArg {
  TokenStream tokens;  // one parameter as read: attributes, pattern or receiver, type
  bool receiver = false;
};

struct Signature {
  Option<TokenTree> const_token;
  Option<TokenTree> async_token;
  Option<TokenTree> unsafe_token;
  TokenStream abi;  // `extern` and its ABI string; empty when none
  TokenTree fn_token;
  TokenTree ident;  // raw identifiers as written: `r#main`
  Generics generics;
  TokenTree inputs;  // the parenthesised parameter group, as read
  Vec<FnArg> params;
  bool variadic = false;  // `...` closes the parameters
  TokenStream arrow;      // `->`; empty when no return type
  Option<Type> output;

  // Out of line: inlined, tearing down these many trees was most of the code
  // of every reader's early returns.
  Signature() = default;
  Signature(Signature&& other) noexcept;
  Signature& operator=(Signature&& other) noexcept;
};

Result<Signature> read_signature(Cursor& c);

void to_tokens(TokenStream& out, const Signature& sig);

}  // namespace vireo
