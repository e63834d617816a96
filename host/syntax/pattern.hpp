// Patterns, as function parameters, `let` and `select!` branches write them:
//
//   Point { x: ref a, ref mut y, .. } | [first, rest @ ..] | &mut (a, 1..=9)
//
// Every node keeps the tokens it was read from, so a tree prints back token
// for token with its input spans. Nodes can be changed in place (a marker
// cleared, say); a group whose contents print as they were read goes back as
// the very tree it came as, so the compiler gets its own token back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/base/box.hpp"
#include "host/base/option.hpp"
#include "host/base/vec.hpp"
#include "host/syntax/cursor.hpp"
#include "host/syntax/path.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

struct Pat;

// Sub-patterns separated by commas: `commas` holds one separator after each
// element but the last, and one after the last too when it trails.
struct PatList {
  Vec<Pat> elems;
  Vec<TokenTree> commas;
};

// ref mut name @ subpat
struct PatIdent {
  Option<TokenTree> by_ref;
  Option<TokenTree> mutability;
  TokenTree ident;
  Option<TokenTree> at;
  Box<Pat> subpat;  // set exactly when `at` is
};

// & mut pat  (`&&p` is two of these: the host gives two `&` puncts)
struct PatReference {
  TokenTree and_token;
  Option<TokenTree> mutability;
  Box<Pat> pat;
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
  Option<TokenTree> colon;
  Box<Pat> pat;
};

// Point { x: a, y, .. }
struct PatStruct {
  Path path;
  TokenTree brace;
  Vec<FieldPat> fields;
  Vec<TokenTree> commas;  // as in PatList
  TokenStream rest;       // the `..` closing the fields; empty when none
};

// [a, b @ .., c]
struct PatSlice {
  TokenTree bracket;
  PatList elems;
};

// | a | b   (the leading `|` only where alternatives may stand)
struct PatOr {
  Option<TokenTree> leading_vert;
  Vec<Pat> cases;
  Vec<TokenTree> verts;  // one between each two cases
};

// (pat): one pattern in parentheses without a trailing comma.
struct PatParen {
  TokenTree paren;
  Box<Pat> pat;
};

// A pattern inside an invisible group, as a macro's `$p:pat` hands it on.
// The group is transparent: it reads as the pattern it holds.
struct PatGroup {
  TokenTree group;
  Box<Pat> pat;
};

// box pat
struct PatBox {
  TokenTree box_token;
  Box<Pat> pat;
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

enum class PatKind : uint8_t {
#define PAT_KIND(kind, type) kind,
#include "host/syntax/pat_kinds.def"
#undef PAT_KIND
};

template <class T>
struct PatKindOf;
#define PAT_KIND(kind, type)                        \
  template <>                                       \
  struct PatKindOf<type> {                          \
    static constexpr PatKind value = PatKind::kind; \
  };
#include "host/syntax/pat_kinds.def"
#undef PAT_KIND

// One node of any of the kinds: its kind and the node itself, in the
// call's arena. A tagged pointer rather than a union of the kinds held in
// place: a move is two words, where moving the union (from a reader's
// result, into a list, into a box) was a switch over every kind's move
// that cost more to compile than the readers around it.
class PatNode {
 public:
  // Takes `node`, which new_node made: readers fill a node where it stays.
#define PAT_KIND(kind, type) \
  explicit PatNode(type* node) noexcept : node_(node), kind_(PatKind::kind) {}
#include "host/syntax/pat_kinds.def"
#undef PAT_KIND
  // The implicit moves and copies take the two words, so a list of
  // patterns grows by one block copy. A copy shares the node, as a group's
  // copies share its contents: the readers move patterns, never copy them,
  // and a moved-from one is only assigned or dropped, as every moved-from
  // value. A sub-pattern may be moved up into its parent's place: the
  // parent's node stays in the arena, unreferenced.
  PatKind kind() const { return kind_; }
  // Calls `f` with the node as its own type.
  template <class F>
  void visit(F&& f) {
    visit_as(*this, f);
  }
  template <class F>
  void visit(F&& f) const {
    visit_as(*this, f);
  }
  // The node as `T`, or null when it is another kind.
  template <class T>
  T* get_if() {
    return kind_ == PatKindOf<T>::value ? static_cast<T*>(node_) : nullptr;
  }
  template <class T>
  const T* get_if() const {
    return kind_ == PatKindOf<T>::value ? static_cast<const T*>(node_) : nullptr;
  }

 private:
  // `self` is this node, const or not, so that one switch serves both.
  template <class Self, class F>
  static void visit_as(Self& self, F& f) {
    switch (self.kind_) {
#define PAT_KIND(kind, type)            \
  case PatKind::kind:                   \
    f(*static_cast<type*>(self.node_)); \
    return;
#include "host/syntax/pat_kinds.def"
#undef PAT_KIND
    }
  }

  void* node_;
  PatKind kind_;
};

struct Pat {
  PatNode node;
};

// A node to fill in place, in the arena. Default-initialised: its members
// make themselves empty, with no zeroing of the whole node before.
template <ArenaAligned T>
T* new_node() {
  return ::new (arena_allocate(sizeof(T), alignof(T))) T;
}

// The pattern of `node`, which new_node made.
template <class T>
Pat pat_of(T* node) {
  return Pat{PatNode(node)};
}

// One pattern without top-level alternatives: a `|` after it is left to
// the caller (function parameters and `select!` branches read this).
Result<Pat> read_pat(Cursor& c);

// Alternatives `a | b | c`, with an optional leading `|`; a single one
// without a leading `|` gives that pattern itself, not an or-pattern.
Result<Pat> read_pat_with_alternatives(Cursor& c);

void to_tokens(TokenStream& out, const Pat& pat);

}  // namespace vireo
