#include "host/token.hpp"

#include <cstring>
#include <new>

#include "host/group_arena.hpp"

namespace vireo {
namespace {

// Owned text: the characters follow the header.
void free_text(StorageBlock* block) noexcept { ::operator delete(block); }

// Keeps owned text alive behind a tree's `text` view.
Storage own_text(Str text, Str& view) {
  void* room = ::operator new(sizeof(StorageBlock) + text.size());
  auto* block = new (room) StorageBlock{.free = free_text};
  char* chars = reinterpret_cast<char*>(block + 1);
  if (!text.empty()) std::memcpy(chars, text.data(), text.size());
  view = Str(chars, text.size());
  return Storage(block);
}

// A group's contents; on the heap, or in the arena of its level.
struct GroupBlock : StorageBlock {
  GroupBlock(void (*free_fn)(StorageBlock*) noexcept, token_arena::Arena* in)
      : StorageBlock{.free = free_fn}, arena(in) {}

  token_arena::Arena* arena;
  GroupContents contents;
};
static_assert(alignof(GroupBlock) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

void free_group(StorageBlock* block) noexcept { delete static_cast<GroupBlock*>(block); }

void free_arena_group(StorageBlock* block) noexcept {
  auto* group = static_cast<GroupBlock*>(block);
  token_arena::Arena* arena = group->arena;
  group->~GroupBlock();
  arena->release();
}

// A group with empty contents, from `arena` while it has room. The block is
// filled before the tree is, as stores to the one might alias the other.
GroupBlock* new_group(token_arena::Arena* arena) {
  void* room = arena == nullptr ? nullptr : arena->take();
  return room == nullptr ? new GroupBlock(free_group, nullptr)
                         : new (room) GroupBlock(free_arena_group, arena);
}

TokenTree group_tree(Delimiter delimiter, Span span, GroupBlock* group) {
  TokenTree t;
  t.kind = TokenKind::Group;
  t.delimiter = delimiter;
  t.storage = Storage(group);
  t.span = span;
  return t;
}

GroupContents& contents_of(const Storage& storage) {
  return static_cast<GroupBlock*>(storage.get())->contents;
}

}  // namespace

TokenTree TokenTree::ident(Str name, Span span) {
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

TokenTree TokenTree::literal(Str source_text, Span span) {
  TokenTree t = borrowed_literal({}, span);
  t.storage = own_text(source_text, t.text);
  return t;
}

TokenTree TokenTree::borrowed_ident(Str name, Span span) {
  TokenTree t;
  t.kind = TokenKind::Ident;
  t.text = name;
  t.span = span;
  return t;
}

TokenTree TokenTree::borrowed_literal(Str source_text, Span span) {
  TokenTree t;
  t.kind = TokenKind::Literal;
  t.text = source_text;
  t.span = span;
  return t;
}

TokenTree TokenTree::string_literal(Str value, Span span) {
  TokenTree t = literal(value, span);
  // `text` holds the bare value without quotes, and only this mark tells it from source text.
  t.make = LiteralMake::String;
  return t;
}

TokenTree TokenTree::usize_literal(uint64_t value, Span span) {
  // Written on the stack: the tree copies its text into a block of its own.
  Decimal decimal(value);
  Str digits = decimal.view();
  // Five more for the suffix: 42 gives the digits `42`, then `42usize`, 7 characters with no
  // terminator.
  char text[Decimal::max_digits + 5];
  std::memcpy(text, digits.data(), digits.size());
  std::memcpy(text + digits.size(), "usize", 5);
  return literal(Str(text, digits.size() + 5), span);
}

TokenTree TokenTree::group(Delimiter delimiter, TokenStream stream, Span span) {
  GroupBlock* group = new_group(nullptr);
  group->contents.stream = vireo::move(stream);
  group->contents.loaded = true;
  return group_tree(delimiter, span, group);
}

// An arena is one allocation, so a lone group goes without.
HostGroups::HostGroups(size_t count)
    : arena_(count < 2 ? nullptr : token_arena::Arena::make(count, sizeof(GroupBlock))) {}

HostGroups::~HostGroups() {
  if (arena_ != nullptr) arena_->release();
}

TokenTree HostGroups::make(Delimiter delimiter, Span span, uint32_t handle, GroupSource source) {
  GroupBlock* group = new_group(arena_);
  group->contents.source = source;
  group->contents.handle = handle;
  TokenTree t = group_tree(delimiter, span, group);
  t.host = handle;
  return t;
}

const TokenStream& TokenTree::stream() const {
  const GroupContents& contents = contents_of(storage);
  if (!contents.loaded) {
    if (contents.source.fetch == nullptr) {
      throw HostFailure{"the compiler could not hand over a token group"};
    }
    contents.stream = contents.source.fetch(contents.source.ctx, contents.handle);
    contents.loaded = true;
  }
  return contents.stream;
}

TokenTree TokenTree::with_span(Span new_span) const {
  // The copy shares a group's contents, so the tokens inside keep their spans.
  TokenTree t = *this;
  t.span = new_span;
  if (t.kind == TokenKind::Ident || t.kind == TokenKind::Punct) t.host = no_host;
  return t;
}

void TokenStream::append(const TokenStream& other) {
  trees_.insert(trees_.end(), other.trees_.begin(), other.trees_.end());
}

void TokenStream::append(TokenStream&& other) {
  // An empty stream takes over the other's vector instead of inserting its trees one by one.
  if (trees_.empty()) {
    trees_ = vireo::move(other.trees_);
    return;
  }
  trees_.insert(trees_.end(), moving(other.trees_.begin()), moving(other.trees_.end()));
}

// Tears nested groups down from this loop rather than by recursion, and
// without allocating: a destructor that threw bad_alloc would end the
// compiler. A group we hold the last reference to swaps its trees into
// `work`; the trees still waiting go into that group, which becomes the head
// of `chain`, the previous head kept in one more tree at the end of its
// stream (popping a tree left room for it).
GroupContents::~GroupContents() {
  Vec<TokenTree>& work = stream.trees();
  Storage chain;
  for (;;) {
    if (work.empty()) {
      if (!chain) return;
      Storage held = vireo::move(chain);
      Vec<TokenTree>& saved = contents_of(held).stream.trees();
      chain = vireo::move(saved.back().storage);
      saved.pop_back();
      work.swap(saved);
      continue;  // `held` goes with an empty stream
    }
    TokenTree tree = vireo::move(work.back());
    work.pop_back();
    if (tree.kind != TokenKind::Group || !tree.storage.unique()) continue;
    Vec<TokenTree>& waiting = contents_of(tree.storage).stream.trees();
    work.swap(waiting);
    TokenTree link;  // a punct: never taken for a group
    link.storage = vireo::move(chain);
    waiting.push_back(vireo::move(link));
    chain = vireo::move(tree.storage);
  }
}

}  // namespace vireo
