// Patterns, as function parameters, `let` and `select!` branches write them:
//
//   Point { x: ref a, ref mut y, .. } | [first, rest @ ..] | &mut (a, 1..=9)
//
// Every node keeps the tokens it was read from, so a tree prints back token
// for token with its input spans. Nodes can be changed in place (a marker
// cleared, say); a group whose contents print as they were read goes back as
// the very tree it came as, so the compiler gets its own token back.
#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "host/result.hpp"
#include "host/syntax/cursor.hpp"
#include "host/syntax/path.hpp"

namespace vireo {

struct Pat;

// Sub-patterns separated by commas: `commas` holds one separator after each
// element but the last, and one after the last too when it trails.
struct PatList {
  std::vector<Pat> elems;
  std::vector<TokenTree> commas;
};

// ref mut name @ subpat
struct PatIdent {
  std::optional<TokenTree> by_ref;
  std::optional<TokenTree> mutability;
  TokenTree ident;
  std::optional<TokenTree> at;
  std::unique_ptr<Pat> subpat;  // set exactly when `at` is
};

// & mut pat  (`&&p` is two of these: the host gives two `&` puncts)
struct PatReference {
  TokenTree and_token;
  std::optional<TokenTree> mutability;
  std::unique_ptr<Pat> pat;
};

// (a, b)  (a,)  ()  (..)
struct PatTuple {
  TokenTree paren;  // the group as read
  PatList elems;
};

// Some(a, b)
struct PatTupleStruct {
  Path path;
  TokenTree paren;
  PatList elems;
};

// x: pat   0: pat   ref mut x   box x
// A shorthand field has no colon; its pattern then holds the member's name
// (possibly under `box`), and only the pattern is printed.
struct FieldPat {
  TokenTree member;  // an identifier or an unsuffixed integer
  std::optional<TokenTree> colon;
  std::unique_ptr<Pat> pat;
};

// Point { x: a, y, .. }
struct PatStruct {
  Path path;
  TokenTree brace;
  std::vector<FieldPat> fields;
  std::vector<TokenTree> commas;  // as in PatList
  TokenStream rest;               // the `..` closing the fields; empty when none
};

// [a, b @ .., c]
struct PatSlice {
  TokenTree bracket;
  PatList elems;
};

// | a | b   (the leading `|` only where alternatives may stand)
struct PatOr {
  std::optional<TokenTree> leading_vert;
  std::vector<Pat> cases;
  std::vector<TokenTree> verts;  // one between each two cases
};

// (pat): one pattern in parentheses without a trailing comma.
struct PatParen {
  TokenTree paren;
  std::unique_ptr<Pat> pat;
};

// A pattern inside an invisible group, as a macro's `$p:pat` hands it on.
// The group is transparent: it reads as the pattern it holds.
struct PatGroup {
  TokenTree group;
  std::unique_ptr<Pat> pat;
};

// box pat
struct PatBox {
  TokenTree box_token;
  std::unique_ptr<Pat> pat;
};

// Patterns that hold no sub-pattern, kept as the tokens they were read from.
enum class PatLeafKind {
  Lit,    // 1  -1  "s"  'c'  b'x'  true
  Range,  // 1..=9  'a'..'z'  ..=MAX  0..  A::B...C
  Path,   // None  A::B  <T as Tr>::C
  Wild,   // _
  Rest,   // ..
  Macro,  // m!(...)
  Const,  // const { ... }
};

struct PatLeaf {
  PatLeafKind kind = PatLeafKind::Wild;
  TokenStream tokens;
};

using PatNode = std::variant<PatLeaf, PatIdent, PatReference, PatTuple, PatTupleStruct, PatStruct,
                             PatSlice, PatOr, PatParen, PatGroup, PatBox>;

struct Pat {
  PatNode node;

  // Out of line: the variant's move and destructor are then compiled once,
  // not again in every reader and emitter that handles a pattern.
  Pat(PatNode node);
  Pat(Pat&& other) noexcept;
  ~Pat();
};

// One pattern without top-level alternatives: a `|` after it is left to
// the caller (function parameters and `select!` branches read this).
Result<Pat> read_pat(Cursor& c);

// Alternatives `a | b | c`, with an optional leading `|`; a single one
// without a leading `|` gives that pattern itself, not an or-pattern.
Result<Pat> read_pat_with_alternatives(Cursor& c);

void to_tokens(TokenStream& out, const Pat& pat);

}  // namespace vireo
