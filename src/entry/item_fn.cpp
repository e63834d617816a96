#include "src/entry/item_fn.hpp"

#include <utility>

namespace vireo::entry {
namespace {

// An invisible group (from a macro's `$x`) whose first token is `;` ends
// the statement there, and the rest of its tokens count one by one.
bool opens_with_semicolon(const TokenTree& t) {
  if (!t.is_group(Delimiter::None)) return false;
  const TokenStream& inner = t.stream();
  return !inner.empty() && inner[0].is_punct(';');
}

// Cuts the body into statements at its top-level `;`, in one pass. Nested
// groups travel whole and unopened; the `;` is re-made alone at its own
// span. Each statement is copied from its run of trees in one step. Entered
// invisible groups are kept on a stack, not recursed into.
class StatementSplitter {
 public:
  std::vector<TokenStream> split(Cursor body) && {
    levels_.push_back(body);
    while (!levels_.empty()) {
      Cursor& level = levels_.back();
      if (level.eof()) {
        levels_.pop_back();
        continue;
      }
      take(level);
    }
    if (!current_.empty()) stmts_.push_back(std::move(current_));
    return std::move(stmts_);
  }

  // Whether the statements are the body's own trees, unchanged and in
  // order: then the body can go back as the host's group.
  bool kept_every_tree() const { return kept_; }

 private:
  // Takes the trees of `level` up to and including its next `;`.
  void take(Cursor& level) {
    const TokenTree* start = level.ptr;
    while (!level.eof() && !level.ptr->is_punct(';') && !opens_with_semicolon(*level.ptr)) {
      ++level.ptr;
    }
    current_.reserve(current_.size() + static_cast<size_t>(level.ptr - start) + 1);
    current_.trees().insert(current_.trees().end(), start, level.ptr);
    if (level.eof()) return;
    const TokenTree& t = level.next();
    if (t.is_punct(';')) {
      if (t.spacing != Spacing::Alone) kept_ = false;
      return end_statement(t);
    }
    kept_ = false;
    const TokenStream& inner = t.stream();
    end_statement(inner[0]);
    levels_.push_back(Cursor{inner.begin() + 1, inner.end(), t.span, 0});
  }

  void end_statement(const TokenTree& semi) {
    current_.push(TokenTree::punct(';', Spacing::Alone, semi.span));
    stmts_.push_back(std::move(current_));
    current_ = TokenStream();
  }

  std::vector<Cursor> levels_;
  std::vector<TokenStream> stmts_;
  TokenStream current_;
  bool kept_ = true;
};

// { #![inner] stmt; stmt }
// ^ ^~~~~~~~~ ^~~~~~~~~~~
Result<Unit> read_body(Cursor& c, ItemFn& f) {
  if (!c.peek_group(Delimiter::Brace)) return c.expected("curly braces");
  const TokenTree& group = *c.peek();
  Span whole = group.span;
  f.brace_token = BraceToken{whole, whole, whole};
  Cursor body = *c.group(Delimiter::Brace);
  f.inner_attrs = VIREO_TRY(parse_inner_attributes(body));
  StatementSplitter splitter;
  f.stmts = std::move(splitter).split(body);
  if (splitter.kept_every_tree() && f.inner_attrs.empty()) f.body_as_read = group;
  return Unit{};
}

}  // namespace

void to_tokens(TokenStream& out, const Body& body) {
  if (body.as_read != nullptr) return out.push(*body.as_read);
  TokenStream inner;
  for (const TokenStream& stmt : *body.stmts) inner.append(stmt);
  out.push(TokenTree::group(Delimiter::Brace, std::move(inner), body.brace_token.whole));
}

std::vector<const Attribute*> ItemFn::attrs() const {
  std::vector<const Attribute*> all;
  all.reserve(outer_attrs.size() + inner_attrs.size());
  for (const Attribute& a : outer_attrs) all.push_back(&a);
  for (const Attribute& a : inner_attrs) all.push_back(&a);
  return all;
}

TokenStream ItemFn::into_tokens(TokenStream generated_attrs, TokenStream body,
                                TokenStream last_block) && {
  TokenStream out;
  for (const Attribute& a : outer_attrs) to_tokens(out, a);
  for (const Attribute& a : inner_attrs) to_tokens_as_outer(out, a);
  out.append(std::move(generated_attrs));
  to_tokens(out, vis);
  to_tokens(out, sig);
  body.append(std::move(last_block));
  out.push(TokenTree::group(Delimiter::Brace, std::move(body), brace_token.whole));
  return out;
}

// #[attr] pub async fn name() -> T { body }
// ^~~~~~~ ^~~ ^~~~~~~~~~~~~~~~~~~~ ^~~~~~~~
Result<ItemFn> parse_item_fn(Cursor& c) {
  ItemFn f;
  f.outer_attrs = VIREO_TRY(parse_outer_attributes(c));
  f.vis = VIREO_TRY(parse_visibility(c));
  f.sig = VIREO_TRY(parse_signature(c));
  VIREO_TRY(read_body(c, f));
  return f;
}

Result<ItemFn> read_item_fn(const TokenStream& item) { return parse_all(item, parse_item_fn); }

}  // namespace vireo::entry
