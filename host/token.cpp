#include "host/token.hpp"

#include "host/group_arena.hpp"

namespace vireo {
namespace {

// Keeps owned text alive behind a tree's `text` view.
std::shared_ptr<const void> own_text(std::string_view text, std::string_view& view) {
  auto owned = std::make_shared<const std::string>(text);
  view = *owned;
  return owned;
}

}  // namespace

TokenTree TokenTree::ident(std::string_view name, Span span) {
  TokenTree t = borrowed_ident({}, span);
  t.storage = own_text(name, t.text);
  return t;
}

TokenTree TokenTree::punct(char ch, Spacing spacing, Span span) {
  TokenTree t;
  t.kind = TokenKind::Punct;
  t.ch = ch;
  t.spacing = spacing;
  t.span = span;
  return t;
}

TokenTree TokenTree::literal(std::string_view source_text, Span span) {
  TokenTree t = borrowed_literal({}, span);
  t.storage = own_text(source_text, t.text);
  return t;
}

TokenTree TokenTree::borrowed_ident(std::string_view name, Span span) {
  TokenTree t;
  t.kind = TokenKind::Ident;
  t.text = name;
  t.span = span;
  return t;
}

TokenTree TokenTree::borrowed_literal(std::string_view source_text, Span span) {
  TokenTree t;
  t.kind = TokenKind::Literal;
  t.text = source_text;
  t.span = span;
  return t;
}

TokenTree TokenTree::string_literal(std::string_view value, Span span) {
  TokenTree t = literal(value, span);
  t.make = LiteralMake::String;
  return t;
}

TokenTree TokenTree::usize_literal(uint64_t value, Span span) {
  return literal(std::to_string(value) + "usize", span);
}

TokenTree TokenTree::group(Delimiter delimiter, TokenStream stream, Span span) {
  auto contents = std::make_shared<GroupContents>();
  contents->stream = std::move(stream);
  contents->loaded = true;
  TokenTree t;
  t.kind = TokenKind::Group;
  t.delimiter = delimiter;
  t.storage = std::move(contents);
  t.span = span;
  return t;
}

// An arena costs two allocations of its own, so a level of one or two
// groups allocates each alone.
HostGroups::HostGroups(size_t count)
    : arena_(count <= 2 ? nullptr : token_arena::Arena::make(count)) {}

HostGroups::~HostGroups() {
  if (arena_ != nullptr) arena_->release();
}

TokenTree HostGroups::make(Delimiter delimiter, Span span, uint32_t handle, GroupSource source) {
  auto contents =
      arena_ == nullptr
          ? std::make_shared<GroupContents>()
          : std::allocate_shared<GroupContents>(token_arena::Allocator<GroupContents>(arena_));
  contents->source = source;
  contents->handle = handle;
  TokenTree t;
  t.kind = TokenKind::Group;
  t.delimiter = delimiter;
  t.storage = std::move(contents);
  t.span = span;
  t.host = handle;
  return t;
}

const TokenStream& TokenTree::stream() const {
  const auto* contents = static_cast<const GroupContents*>(storage.get());
  if (!contents->loaded) {
    if (contents->source.fetch == nullptr) {
      throw HostFailure{"the compiler could not hand over a token group"};
    }
    contents->stream = contents->source.fetch(contents->source.ctx, contents->handle);
    contents->loaded = true;
  }
  return contents->stream;
}

TokenTree TokenTree::with_span(Span new_span) const {
  TokenTree t = *this;
  t.span = new_span;
  if (t.kind == TokenKind::Ident || t.kind == TokenKind::Punct) t.host = no_host;
  return t;
}

void TokenStream::append(const TokenStream& other) {
  trees_.insert(trees_.end(), other.trees_.begin(), other.trees_.end());
}

void TokenStream::append(TokenStream&& other) {
  if (trees_.empty()) {
    trees_ = std::move(other.trees_);
    return;
  }
  trees_.insert(trees_.end(), std::make_move_iterator(other.trees_.begin()),
                std::make_move_iterator(other.trees_.end()));
}

// Tears nested groups down from this loop rather than by recursion, and
// without allocating: a destructor that threw bad_alloc would end the
// compiler. A group we hold the last reference to swaps its trees into
// `work`; the trees still waiting go into that group, which becomes the head
// of `chain`, the previous head kept in one more tree at the end of its
// stream (popping a tree left room for it).
GroupContents::~GroupContents() {
  auto contents_of = [](const std::shared_ptr<const void>& p) {
    return const_cast<GroupContents*>(static_cast<const GroupContents*>(p.get()));
  };
  std::vector<TokenTree>& work = stream.trees();
  std::shared_ptr<const void> chain;
  for (;;) {
    if (work.empty()) {
      if (!chain) return;
      std::shared_ptr<const void> held = std::move(chain);
      std::vector<TokenTree>& saved = contents_of(held)->stream.trees();
      chain = std::move(saved.back().storage);
      saved.pop_back();
      work.swap(saved);
      continue;  // `held` goes with an empty stream
    }
    TokenTree tree = std::move(work.back());
    work.pop_back();
    if (tree.kind != TokenKind::Group || tree.storage.use_count() != 1) continue;
    std::vector<TokenTree>& waiting = contents_of(tree.storage)->stream.trees();
    work.swap(waiting);
    TokenTree link;  // a punct: never taken for a group
    link.storage = std::move(chain);
    waiting.push_back(std::move(link));
    chain = std::move(tree.storage);
  }
}

}  // namespace vireo
