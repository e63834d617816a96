// Attributes: `#[meta]` (outer) and `#![meta]` (inner).
#pragma once

#include "host/base/option.hpp"
#include "host/base/vec.hpp"
#include "host/syntax/cursor.hpp"
#include "host/syntax/meta.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

enum class AttrStyle { Outer, Inner };

struct Attribute {
  AttrStyle style = AttrStyle::Outer;
  TokenTree pound;         // `#`
  Option<TokenTree> bang;  // `!` of an inner attribute
  TokenTree brackets;      // the bracket group, as read
  // `unsafe` of `#[unsafe(no_mangle)]`; `meta` is then what its parentheses
  // hold.
  Option<TokenTree> unsafe_token;
  Meta meta;  // what the brackets hold

  // Out of line, as for Signature: readers hold these on every early return.
  Attribute() = default;
  Attribute(Attribute&& other) noexcept;
};

// Whether the next tokens open an outer (`#[`) or inner (`#![`) attribute.
bool peek_outer_attribute(const Cursor& c);
bool peek_inner_attribute(const Cursor& c);

Result<Attribute> read_outer_attribute(Cursor& c);
Result<Attribute> read_inner_attribute(Cursor& c);

// Attributes while the next token is `#` (outer) or `#` `!` (inner); a `#`
// that opens no well-formed attribute fails.
Result<Vec<Attribute>> read_outer_attributes(Cursor& c);
Result<Vec<Attribute>> read_inner_attributes(Cursor& c);

// Prints `#`, `!` when inner, and the bracket group, with their spans.
void to_tokens(TokenStream& out, const Attribute& attr);
// Prints an attribute in outer style: an inner one loses its `!`; the `#`
// and the bracket group keep their spans.
void to_tokens_as_outer(TokenStream& out, const Attribute& attr);

}  // namespace vireo
