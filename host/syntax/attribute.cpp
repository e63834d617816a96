/*
 * Reads `#[...]` and `#![...]` from a cursor and prints them back. A reader takes the `#`, for an
 * inner attribute the `!`, and then the bracket group, whose contents are parsed through a second
 * cursor that must end up empty. The tokens are kept as read beside the parsed meta, and printing
 * uses only those tokens.
 */
#include "host/syntax/attribute.hpp"

namespace vireo {

Attribute::Attribute(Attribute&& other) noexcept = default;

namespace {

bool peek_pound(const Cursor& c) { return !c.eof() && c.peek()->is_punct('#'); }

bool peek_pound_bang(const Cursor& c) {
  const TokenTree* bang = c.peek(1);
  return peek_pound(c) && bang && bang->is_punct('!');
}

// The parentheses are part of the test, so an `unsafe` without them goes to read_meta like other
// input.
bool peek_unsafe(const Cursor& c) {
  const TokenTree* group = c.peek(1);
  return c.peek_keyword("unsafe") && group != nullptr && group->is_group(Delimiter::Parenthesis);
}

// unsafe ( no_mangle )
// ^~~~~~ ^~~~~~~~~~~~~
Result<Unit> read_unsafe_meta(Cursor& c, Attribute& attr) {
  attr.unsafe_token.emplace(c.next());
  // Taken without a check: callers get here only after peek_unsafe() has seen the parenthesis
  // group.
  Cursor inner = *c.group(Delimiter::Parenthesis);
  VIREO_TRY(attr.meta, read_meta(inner));
  VIREO_CHECK(expect_end(inner));
  return Unit{};
}

// no_mangle   unsafe ( no_mangle )   ⟦ unsafe ( no_mangle ) ⟧ of `$m:meta`
Result<Unit> read_attribute_meta(Cursor& c, Attribute& attr) {
  // An invisible group is opened here only when `unsafe (` starts its contents; otherwise it is
  // left whole for read_meta.
  if (c.peek_group(Delimiter::None) && peek_unsafe(c.look_inside())) {
    return through_invisible(c, [&attr](Cursor& in) { return read_unsafe_meta(in, attr); });
  }
  if (peek_unsafe(c)) return read_unsafe_meta(c, attr);
  VIREO_TRY(attr.meta, read_meta(c));
  return Unit{};
}

// The bracket group after `#` or `#!`, holding exactly one meta item.
Result<Attribute> finish_attribute(Cursor& c, Attribute attr) {
  if (!c.peek_group(Delimiter::Bracket)) return c.expected("square brackets");
  attr.brackets = c.next();
  Cursor inner = Cursor::over(attr.brackets.stream(), attr.brackets.span);
  // Cursor::over() starts at depth 0. Carrying the depth over keeps the max_nesting limit counting
  // across the brackets.
  inner.depth = c.depth;
  VIREO_CHECK(read_attribute_meta(inner, attr));
  VIREO_CHECK(expect_end(inner));
  return attr;
}

}  // namespace

bool peek_outer_attribute(const Cursor& c) {
  const TokenTree* next = c.peek(1);
  return peek_pound(c) && next && next->is_group(Delimiter::Bracket);
}

bool peek_inner_attribute(const Cursor& c) {
  const TokenTree* next = c.peek(2);
  return peek_pound_bang(c) && next && next->is_group(Delimiter::Bracket);
}

// # [ allow(unused) ]
// ^ ^~~~~~~~~~~~~~~~~
Result<Attribute> read_outer_attribute(Cursor& c) {
  if (!peek_pound(c)) return c.expected("`#`");
  Attribute attr;
  attr.pound = c.next();
  return finish_attribute(c, vireo::move(attr));
}

// # ! [ allow(unused) ]
// ^ ^ ^~~~~~~~~~~~~~~~~
Result<Attribute> read_inner_attribute(Cursor& c) {
  if (!peek_pound(c)) return c.expected("`#`");
  Attribute attr;
  attr.style = AttrStyle::Inner;
  attr.pound = c.next();
  // The `#` is already taken when this fails, so a caller that wants to try something else must
  // keep a copy of the cursor.
  if (c.eof() || !c.peek()->is_punct('!')) return c.expected("`!`");
  attr.bang.emplace(c.next());
  return finish_attribute(c, vireo::move(attr));
}

Result<Vec<Attribute>> read_outer_attributes(Cursor& c) {
  Vec<Attribute> attrs;
  // A lone `#` is enough to enter, so `#![x]` fails here with "expected square brackets" rather
  // than ending the list.
  while (peek_pound(c)) {
    VIREO_TRY(Attribute attr, read_outer_attribute(c));
    attrs.push_back(vireo::move(attr));
  }
  return attrs;
}

Result<Vec<Attribute>> read_inner_attributes(Cursor& c) {
  Vec<Attribute> attrs;
  // Stops without an error at `#[`, which leaves the outer attributes that follow for another
  // reader.
  while (peek_pound_bang(c)) {
    VIREO_TRY(Attribute attr, read_inner_attribute(c));
    attrs.push_back(vireo::move(attr));
  }
  return attrs;
}

void to_tokens(TokenStream& out, const Attribute& attr) {
  // meta and unsafe_token only restate what the brackets hold, so a change made to them alone does
  // not show in the output.
  out.push(attr.pound);
  if (attr.bang) out.push(*attr.bang);
  out.push(attr.brackets);
}

// The `#` of `#!` is joint to the `!`; once the `!` is gone it is re-made
// alone at its own span so that nothing reads it as part of a longer mark.
void to_tokens_as_outer(TokenStream& out, const Attribute& attr) {
  if (attr.pound.spacing == Spacing::Joint) {
    out.push(TokenTree::punct('#', Spacing::Alone, attr.pound.span));
  } else {
    out.push(attr.pound);
  }
  out.push(attr.brackets);
}

}  // namespace vireo
