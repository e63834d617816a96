// Whether two neighbouring tokens print with a space between them. The
// choices read like hand-written code and never change how the text lexes
// back: an alone punct is never glued to a following punct, a joint one
// always is.
#pragma once

#include <string_view>

#include "host/tokens/token.hpp"

namespace vireo::expand {

// What was printed last on the line, as far as spacing cares.
struct Printed {
  enum class Kind { Nothing, Open, Close, Ident, Punct, Literal };
  Kind kind = Kind::Nothing;
  Delimiter delimiter = Delimiter::None;  // Open, Close
  char ch = 0;                            // Punct
  Spacing spacing = Spacing::Alone;       // Punct
  std::string_view text;                  // Ident, Literal
  bool glues_after = false;  // a punct that ends `::`, a macro's `!` or an attribute's `#!`

  static Printed of(const TokenTree& t);
};

// No space between `prev` and `t`; `next` is the tree after `t` at its
// level, or null.
bool glued(const Printed& prev, const TokenTree& t, const TokenTree* next);

// Whether a `<` after `prev` opens generic arguments: after a type-like name
// (`Result`, `Pin`), `impl` or a turbofish `::`.
bool opens_generics(const Printed& prev);

// Whether a `>` after `prev` is the tip of `->` or `=>`, not a closing bracket.
bool is_arrow_tip(const Printed& prev);

// Whether a generic bracket may touch `prev`: never an alone punct, which
// would lex back as joint.
bool glues_to_angle(const Printed& prev);

// Whether `t` is the `|` that opens a closure's parameters.
bool opens_closure(const Printed& prev, const TokenTree& t);

// Whether `t` sets up the next token to be glued to it (see Printed).
bool glues_after(const Printed& prev, const TokenTree& t, const TokenTree* next);

}  // namespace vireo::expand
