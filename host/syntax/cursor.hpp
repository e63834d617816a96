// A cheap, copyable cursor over one level of a token stream. A copy is a
// save point; entering a group gives a cursor over its (lazily fetched)
// contents.
#pragma once

#include <cstdint>

#include "host/base/option.hpp"
#include "host/base/str.hpp"
#include "host/base/traits.hpp"
#include "host/syntax/syntax_message.hpp"
#include "host/tokens/result.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

// Readers that recurse count their depth here; past this they fail with a
// message instead of exhausting the compiler's stack. Real code nests a
// handful of levels, generated code a few dozen.
inline constexpr uint32_t max_nesting = 256;

// A reader's error, made and boxed by one call out of line, on its way out
// as the reader's Result (`return c.expected("type");`): made and then
// boxed at each place a reader fails, it was much of every reader's code.
// It converts to the SyntaxError itself where one is wanted.
using Failed = result_detail::Failure<SyntaxError>;

// `message` at `span`.
Failed fail_at(Span span, String message);

struct Cursor {
  const TokenTree* ptr = nullptr;
  const TokenTree* end = nullptr;
  Span scope;          // where "unexpected end of input" points
  uint32_t depth = 0;  // recursion depth of the reader using this cursor

  static Cursor over(const TokenStream& stream, Span scope = Span::call_site()) {
    return Cursor{stream.begin(), stream.end(), scope, 0};
  }

  bool eof() const { return ptr == end; }
  size_t remaining() const { return static_cast<size_t>(end - ptr); }
  // The tree `n` ahead, or null past the end.
  const TokenTree* peek(size_t n = 0) const { return n < remaining() ? ptr + n : nullptr; }
  // Takes any one tree. Precondition: !eof().
  const TokenTree& next() { return *ptr++; }
  // The span of the next tree, or the scope at the end.
  Span span() const { return eof() ? scope : ptr->span; }

  bool peek_ident() const { return !eof() && ptr->is_ident(); }
  bool peek_keyword(Str word) const { return !eof() && ptr->is_ident(word); }
  // Takes an identifier (keywords included), or null.
  const TokenTree* ident();
  // Takes the identifier `word`, or null.
  const TokenTree* keyword(Str word);
  const TokenTree* literal();

  // Whether the next tree is the punct `ch`, joint or not, and taking it:
  // for one character, the check is a compare or two where it is written.
  bool peek_punct(char ch) const { return !eof() && ptr->is_punct(ch); }
  const TokenTree* punct(char ch) { return peek_punct(ch) ? ptr++ : nullptr; }
  // Whether the next tokens spell `op` ("::", "->", "..="): each character
  // a punct, every one but the last joint to the next. Out of line: the
  // readers ask it at a hundred places.
  bool peek_punct(Str op) const;
  // Takes the punctuation `op`; gives its first token, or null.
  const TokenTree* punct(Str op);

  bool peek_group(Delimiter d) const { return !eof() && ptr->is_group(d); }
  // Takes a group; gives a cursor over its contents (scope: the group's
  // span), or nothing.
  Option<Cursor> group(Delimiter d);

  // ⟦ pub ⟧ fn   x: ⟦ Vec<u8> ⟧
  // A fragment that a macro passes on (`$v:vis`, `$t:ty`, `$e:expr`, ...)
  // arrives as an invisible group. This is where the next construct really
  // starts: the cursor over the innermost group's contents when the next
  // tree is such a group, else the cursor itself. For peeks; reading goes
  // through `through_invisible`.
  Cursor look_inside() const { return peek_group(Delimiter::None) ? look_inside_groups() : *this; }

  // "expected {what}" at the next tree, or "unexpected end of input,
  // expected {what}" at the scope.
  Failed expected(Str what) const;
  // `message` at the next tree, or "unexpected end of input" at the scope.
  Failed error(SyntaxMessage message) const;

 private:
  Cursor look_inside_groups() const;
};
static_assert(vireo::is_trivially_copyable_v<Cursor>);

// Holds one level of reader recursion on `c` for its lifetime.
class [[nodiscard]] Nesting {
 public:
  explicit Nesting(Cursor& c) : c_(c), saved_(c.depth) { ++c.depth; }
  ~Nesting() { c_.depth = saved_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  bool too_deep() const { return c_.depth > max_nesting; }
  Failed error() const;

 private:
  Cursor& c_;
  uint32_t saved_;
};

// "unexpected token" at the first tree left in `c`.
Failed leftover(const Cursor& c);

// Nothing may be left in `c` once a reader is done with it.
inline Result<Unit> expect_end(const Cursor& c) {
  if (c.eof()) return Unit{};
  return leftover(c);
}

// Runs `read` on the contents of the invisible group at `c` as if they
// stood in its place, and takes the group: `read` must use them up, and a
// tree left over fails with "unexpected token" at that tree, inside the
// group. Nested groups are looked through the same way. Without a group,
// `read` runs on `c` itself. The caller keeps what it prints as the trees
// `c` passed over, so the group goes back out as it came in.
// The group's side is one function for every reader, out of line: only
// code that a macro passed on takes it.
using ReadInside = Result<Unit> (*)(Cursor& inner, void* read);
Result<Unit> read_inside(Cursor& c, ReadInside read_one, void* read);

template <class Read>
Result<Unit> through_invisible(Cursor& c, Read&& read) {
  if (!c.peek_group(Delimiter::None)) return read(c);
  // The closure itself goes through `void*` (const or not, it is only
  // called): no second closure around it to instantiate at every call site.
  using Closure = remove_reference_t<Read>;
  ReadInside read_one = [](Cursor& inner, void* r) { return (*static_cast<Closure*>(r))(inner); };
  return read_inside(c, read_one, const_cast<void*>(static_cast<const void*>(&read)));
}
// A function cannot go through `void*`; a pointer to it can.
inline Result<Unit> through_invisible(Cursor& c, Result<Unit> (&read)(Cursor&)) {
  if (!c.peek_group(Delimiter::None)) return read(c);
  ReadInside read_one = [](Cursor& inner, void* r) {
    return (*static_cast<Result<Unit> (**)(Cursor&)>(r))(inner);
  };
  Result<Unit> (*pointer)(Cursor&) = read;
  return read_inside(c, read_one, &pointer);
}

// Runs `read` over the whole of `stream`, which it must use up.
template <class Read>
auto read_all(const TokenStream& stream, Read&& read) -> decltype(read(vireo::declval<Cursor&>())) {
  Cursor c = Cursor::over(stream);
  auto result = read(c);
  if (result.ok()) VIREO_CHECK(expect_end(c));
  return result;
}

}  // namespace vireo
