#include "host/syntax/meta.hpp"

#include <new>

#include "host/syntax/extent.hpp"

namespace vireo {

Meta::Meta(Meta&& other) noexcept = default;
// Made again in place, as for Signature.
Meta& Meta::operator=(Meta&& other) noexcept {
  if (this != &other) ::new (static_cast<void*>(this)) Meta(vireo::move(other));
  return *this;
}

namespace {

// `crate` alone names an argument (`crate = "..."`); the path reader takes
// it only as the first segment of a longer path.
Path crate_path(const TokenTree& crate) {
  Path path;
  path.tokens.push(crate);
  path.segments.push_back(PathSegment{crate, {}});
  return path;
}

bool peek_lone_crate(const Cursor& c) {
  if (!c.peek_keyword("crate")) return false;
  Cursor after = c;
  after.next();
  return !after.peek_punct("::");
}

Result<Path> read_meta_path(Cursor& c) {
  if (peek_lone_crate(c)) return crate_path(c.next());
  return read_path(c, PathStyle::Mod);
}

bool peek_list_group(const Cursor& c) {
  return c.peek_group(Delimiter::Parenthesis) || c.peek_group(Delimiter::Bracket) ||
         c.peek_group(Delimiter::Brace);
}

// allow(unused)     doc = "text"     multi_thread
// ^~~~~^~~~~~~~     ^~~ ^ ^~~~~~     ^~~~~~~~~~~~
// path  group       path  expr       path
Result<Unit> read_meta_into(Cursor& c, Meta& meta) {
  VIREO_TRY(meta.path, read_meta_path(c));
  if (peek_list_group(c)) {
    meta.kind = MetaKind::List;
    meta.group = c.next();
  } else if (c.punct('=')) {
    meta.kind = MetaKind::NameValue;
    VIREO_TRY(meta.value, read_expr(c));
  }
  return Unit{};
}

// ⟦ doc = "text" ⟧   ⟦ allow ⟧ (unused)
// An invisible group is the whole item (`$m:meta`) unless a list or `=`
// follows it: then it is only the path (`$p:path`).
bool peek_whole_meta_group(const Cursor& c) {
  if (!c.peek_group(Delimiter::None)) return false;
  Cursor after = c;
  after.next();
  return !peek_list_group(after) && !after.peek_punct('=');
}

}  // namespace

Result<Meta> read_meta(Cursor& c) {
  const TokenTree* start = c.ptr;
  Meta meta;
  auto read = [&meta](Cursor& in) { return read_meta_into(in, meta); };
  VIREO_CHECK(peek_whole_meta_group(c) ? through_invisible(c, read) : read(c));
  append_since(meta.tokens, start, c);
  return meta;
}

// a = 1, b(c), d
// ^~~~~^ ^~~~^ ^
// The first item that is not followed by `,` must end the input:
// `flavor = "x" worker_threads = 2` fails at `worker_threads`.
Result<Vec<Meta>> read_meta_list(Cursor& c) {
  Vec<Meta> items;
  while (!c.eof()) {
    VIREO_TRY(Meta item, read_meta(c));
    items.push_back(vireo::move(item));
    if (c.eof()) break;
    if (!c.punct(',')) return c.expected("`,`");
  }
  return items;
}

void to_tokens(TokenStream& out, const Meta& meta) { out.append(meta.tokens); }

}  // namespace vireo
