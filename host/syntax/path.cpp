#include "host/syntax/path.hpp"

#include <new>

#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/path_text.hpp"
#include "host/syntax/readers.hpp"

namespace vireo {

Path::Path(Path&& other) noexcept = default;
// Made again in place, as for Signature.
Path& Path::operator=(Path&& other) noexcept {
  if (this != &other) ::new (static_cast<void*>(this)) Path(vireo::move(other));
  return *this;
}

namespace {

// Whether `::` at the cursor goes on to a segment (`a::b`) or to a
// turbofish (`a::<T>`); a `::` before `{` or `*` belongs to a use tree.
bool peek_continuation(const Cursor& c) {
  if (!c.peek_punct("::")) return false;
  const TokenTree* after = c.peek(2);
  return after != nullptr && (is_path_segment(*after) || after->is_punct('<'));
}

// <T as Trait>   <T>
// ^~~~~~~~~~~~ the qualified self of `<T as Trait>::X`; it must go on with `::`.
Result<TokenStream> read_qself(Cursor& c) {
  const TokenTree* start = c.ptr;
  c.next();  // `<`
  VIREO_CHECK(read_type_extent(c, Plus::Allowed));
  if (c.keyword("as")) VIREO_CHECK(read_path(c, PathStyle::Type));
  if (!c.punct('>')) return c.expected("`>`");
  TokenStream qself = tokens_since(start, c);
  if (!c.peek_punct("::")) return c.expected("`::`");
  return qself;
}

// Vec::<T>   Vec<T>   Fn(A) -> B
//    ^~~~~      ^~~     ^~~~~~~~ the arguments a segment may carry in `style`.
Result<TokenStream> read_segment_args(Cursor& c, PathStyle style) {
  const TokenTree* start = c.ptr;
  if (style == PathStyle::Mod) return TokenStream();
  if (c.peek_punct("::") && c.peek(2) != nullptr && c.peek(2)->is_punct('<')) {
    c.punct("::");
    VIREO_CHECK(read_angle_args(c));
  } else if (style == PathStyle::Type && c.peek_punct('<')) {
    VIREO_CHECK(read_angle_args(c));
  } else if (style == PathStyle::Type && c.peek_group(Delimiter::Parenthesis)) {
    VIREO_CHECK(read_paren_args(c));
  }
  return tokens_since(start, c);
}

Result<PathSegment> read_segment(Cursor& c, PathStyle style) {
  if (c.eof() || !is_path_segment(*c.ptr)) return c.expected("identifier");
  PathSegment segment{c.next(), {}};
  VIREO_TRY(segment.arguments, read_segment_args(c, style));
  return segment;
}

// ::a::b<T>::c   <T as Trait>::X   crate::x   Self
// Fills `path` in place: it is returned by value once, from read_path.
Result<Unit> read_path_into(Cursor& c, PathStyle style, Path& path) {
  if (c.peek_punct('<') && style != PathStyle::Mod) {
    VIREO_TRY(path.qself, read_qself(c));
  }
  if (c.punct("::")) path.leading_colon = path.qself.empty();
  for (;;) {
    VIREO_TRY(PathSegment segment, read_segment(c, style));
    path.segments.push_back(vireo::move(segment));
    if (!peek_continuation(c)) break;
    c.punct("::");
  }
  return Unit{};
}

}  // namespace

// ⟦ a::b ⟧ of a macro's `$p:path` is read inside and printed as the group.
Result<Path> read_path(Cursor& c, PathStyle style) {
  Nesting nesting(c);
  if (nesting.too_deep()) return nesting.error();
  const TokenTree* start = c.ptr;
  Path path;
  VIREO_CHECK(through_invisible(c, [&](Cursor& in) { return read_path_into(in, style, path); }));
  append_since(path.tokens, start, c);
  return path;
}

const TokenTree* Path::single_ident() const {
  if (leading_colon || !qself.empty() || segments.size() != 1) return nullptr;
  if (!segments[0].arguments.empty()) return nullptr;
  return &segments[0].ident;
}

Result<Path> path_from_str(Str text, Span span) {
  VIREO_TRY(TokenStream tokens, split_path_text(text, span));
  VIREO_TRY(Path path, read_all(tokens, [](Cursor& c) { return read_path(c, PathStyle::Type); }));
  if (!path.qself.empty())
    return fail_at(span, syntax_message(SyntaxMessage::expected, {{"what", "identifier"}}));
  return path;
}

void to_tokens(TokenStream& out, const Path& path) { out.append(path.tokens); }

}  // namespace vireo
