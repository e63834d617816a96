// The core's token model: plain values mirroring the compiler's token trees.
//
// A tree that came from the host remembers the host's handle, so that when it
// goes back unchanged the compiler receives its own token. A group's contents
// are fetched from the host only when someone calls `stream()`, through the
// GroupSource that the boundary (host/boundary/bridge.hpp) gave it. A tree is plain
// data: the text it made and a group's contents live in the call's arena
// (host/base/arena.hpp), and a copy of a tree is a copy of its bytes.
#pragma once

#include <cstdint>

#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/base/vec.hpp"
#include "host/tokens/delimiter.hpp"

namespace vireo {

// A 32-bit id into the span table that the host side keeps. Id 0 is the call
// site. Spans are never joined: a span standing for several tokens is the
// span of the first.
struct Span {
  uint32_t id = 0;
  static constexpr Span call_site() { return Span{}; }
  friend constexpr bool operator==(Span, Span) = default;
};
static_assert(sizeof(Span) == 4);

enum class Spacing : uint8_t { Alone, Joint };
enum class TokenKind : uint8_t { Group, Ident, Punct, Literal };

// How the host should make a literal that the core made itself.
enum class LiteralMake : uint8_t {
  Text,    // from its source text
  String,  // the host's own string-literal constructor, from the value that
           // the tree's `text` holds (escaped only by the host)
};

inline constexpr uint32_t no_host = UINT32_MAX;

class TokenStream;
struct GroupContents;

// Where a host group's contents come from: `fetch(ctx, handle)` returns the
// trees of the host's group `handle`, or throws HostFailure.
struct GroupSource {
  const void* ctx = nullptr;
  TokenStream (*fetch)(const void* ctx, uint32_t handle) = nullptr;
};

struct TokenTree {
  // Ident: the name as written (`r#` kept for a raw one). Literal: its source
  // text, or for LiteralMake::String its value. Empty for groups and puncts.
  Str text;
  // A group's contents, which its copies share; null for the other kinds.
  GroupContents* contents = nullptr;
  Span span;                // a group's span covers the whole group
  uint32_t host = no_host;  // the host's handle while the tree is the host's own
  TokenKind kind = TokenKind::Punct;
  Delimiter delimiter = Delimiter::None;  // groups
  // A host tree that `with_span` moved: the host sets `span` on it even where
  // it is the tree's own, so that a group's two delimiters both carry it.
  // Beside the other fields that every maker sets to a constant, so that one
  // store sets them all.
  bool respanned = false;
  LiteralMake make = LiteralMake::Text;  // literals the core made
  Spacing spacing = Spacing::Alone;      // puncts
  char ch = 0;                           // puncts

  static TokenTree ident(Str name, Span span);
  static TokenTree punct(char ch, Spacing spacing, Span span);
  // One literal token from its source text (`4usize`, `"a\n"`, `'x'`).
  static TokenTree literal(Str source_text, Span span);
  // A string literal holding `value`; the host escapes it when it makes the
  // literal.
  static TokenTree string_literal(Str value, Span span);
  static TokenTree usize_literal(uint64_t value, Span span);
  // As `ident` and `literal`, but the tree only views `text`, which must
  // outlive it: for the static text of templates, to save an allocation.
  static TokenTree borrowed_ident(Str name, Span span);
  static TokenTree borrowed_literal(Str source_text, Span span);
  static TokenTree group(Delimiter delimiter, TokenStream stream, Span span);
  // The host's group `handle`, its contents left with the host until read.
  static TokenTree host_group(Delimiter delimiter, Span span, uint32_t handle, GroupSource source);

  bool is_group() const { return kind == TokenKind::Group; }
  bool is_ident() const { return kind == TokenKind::Ident; }
  bool is_punct() const { return kind == TokenKind::Punct; }
  bool is_literal() const { return kind == TokenKind::Literal; }
  bool is_ident(Str name) const { return is_ident() && text == name; }
  bool is_punct(char c) const { return is_punct() && ch == c; }
  bool is_group(Delimiter d) const { return is_group() && delimiter == d; }

  // A group's inner stream; fetched from the host on first use.
  const TokenStream& stream() const;

  // The same tree at `span` (for a group: both its delimiters). An ident or
  // punct stops being the host's; a group or literal stays the host's own and
  // is re-spanned by the host.
  TokenTree with_span(Span span) const;
};

class TokenStream {
 public:
  TokenStream() = default;
  explicit TokenStream(Vec<TokenTree> trees) : trees_(vireo::move(trees)) {}

  void push(TokenTree tree) { trees_.push_back(vireo::move(tree)); }
  void append(const TokenStream& other);
  void append(TokenStream&& other);

  bool empty() const { return trees_.empty(); }
  size_t size() const { return trees_.size(); }
  const TokenTree& operator[](size_t i) const { return trees_[i]; }
  const TokenTree* begin() const { return trees_.data(); }
  const TokenTree* end() const { return trees_.data() + trees_.size(); }
  const TokenTree& back() const { return trees_.back(); }
  void reserve(size_t n) { trees_.reserve(n); }
  Vec<TokenTree>& trees() { return trees_; }
  const Vec<TokenTree>& trees() const { return trees_; }

 private:
  Vec<TokenTree> trees_;
};

// A group's contents: materialised, or a handle the host resolves on demand.
// The cache is filled at most once, within the one call that owns the tree.
struct GroupContents {
  mutable TokenStream stream;
  mutable bool loaded = false;
  GroupSource source;
  uint32_t handle = no_host;

  GroupContents() = default;
  GroupContents(const GroupContents&) = delete;
  GroupContents& operator=(const GroupContents&) = delete;
};

// What no reader may lose: a tree, a stream and an array of them have
// nothing to do when they go.
static_assert(vireo::is_trivially_destructible_v<TokenTree>);
static_assert(vireo::is_trivially_copyable_v<TokenTree>);
static_assert(vireo::is_trivially_destructible_v<TokenStream>);

// Thrown when the host cannot deliver a group; the entry wrapper
// (run_entry) turns it into a failed expansion.
struct HostFailure {
  const char* what;
};

}  // namespace vireo
