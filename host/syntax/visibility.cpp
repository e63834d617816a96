#include "host/syntax/visibility.hpp"

#include "host/syntax/extent.hpp"
#include "host/syntax/path.hpp"

namespace vireo {
namespace {

// The restriction a lone keyword names inside `pub( )`, if any.
Option<VisKind> restriction_keyword(const Cursor& inner) {
  if (inner.remaining() != 1) return none;
  if (inner.peek_keyword("crate")) return VisKind::Crate;
  if (inner.peek_keyword("self")) return VisKind::Self;
  if (inner.peek_keyword("super")) return VisKind::Super;
  return none;
}

// pub ( crate )   pub ( in a::b )
//     ^~~~~~~~~       ^~~~~~~~~~~
// The group is a restriction only when it holds exactly one of these: a
// tuple-struct field `pub (crate::A, crate::B)` starts with `crate` too, and
// its group is the field's type.
Result<Option<VisKind>> read_restriction(const TokenTree& group, uint32_t depth) {
  Cursor inner = Cursor::over(group.stream(), group.span);
  inner.depth = depth;
  if (auto kind = restriction_keyword(inner)) return Option<VisKind>(*kind);
  if (!inner.keyword("in")) return Option<VisKind>();
  VIREO_CHECK(read_path(inner, PathStyle::Mod));
  VIREO_CHECK(expect_end(inner));
  return Option<VisKind>(VisKind::InPath);
}

Result<VisKind> read_vis_kind(Cursor& c) {
  if (!c.keyword("pub")) return VisKind::Inherited;
  if (!c.peek_group(Delimiter::Parenthesis)) return VisKind::Public;
  VIREO_TRY(Option<VisKind> restricted, read_restriction(*c.peek(), c.depth));
  if (!restricted) return VisKind::Public;
  c.next();
  return *restricted;
}

// ⟦ pub(crate) ⟧   ⟦ ⟧
// A macro's `$v:vis` is a visibility, an empty one inherited; any other
// invisible group is not ours to take.
bool peek_visibility_group(const Cursor& c) {
  if (!c.peek_group(Delimiter::None)) return false;
  Cursor inside = c.look_inside();
  return inside.eof() || inside.peek_keyword("pub");
}

}  // namespace

Result<Visibility> read_visibility(Cursor& c) {
  const TokenTree* start = c.ptr;
  Visibility vis;
  if (peek_visibility_group(c)) {
    VIREO_CHECK(through_invisible(c, [&vis](Cursor& in) -> Result<Unit> {
      VIREO_TRY(vis.kind, read_vis_kind(in));
      return Unit{};
    }));
  } else {
    VIREO_TRY(vis.kind, read_vis_kind(c));
  }
  append_since(vis.tokens, start, c);
  return vis;
}

void to_tokens(TokenStream& out, const Visibility& vis) { out.append(vis.tokens); }

}  // namespace vireo
