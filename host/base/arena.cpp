#include "host/base/arena.hpp"

#include <cstdint>
#include <new>

namespace vireo {
namespace {

// The chunks of the normal run double from the first size to the last. A
// block of more than a quarter of the next chunk is an allocation of its
// own, so that it wastes no room of the run; as no chunk is larger than
// Arena::large, every block of that size is one.
constexpr size_t first_chunk = 4096;
constexpr size_t last_chunk = Arena::large;

// Headers keep the blocks behind them at operator new's alignment.
constexpr size_t round_up(size_t bytes) {
  constexpr size_t align = Arena::max_align;
  return (bytes + align - 1) / align * align;
}

// The core's only thread-local slots, plain pointers: a thread-local with a
// destructor is not to be had on every platform (host/README.md, Memory).
// The arena the running call allocates from, set for the length of the call
// (UseArena), if any.
thread_local Arena* installed = nullptr;
// The thread's own arena, made on first use outside any call, for values
// made with no arena installed; nothing frees it before the process ends.
thread_local Arena* thread_arena = nullptr;

// The current arena if there is one yet: an arena that does not exist
// holds no block to extend or give back.
Arena* current_if_made() { return installed != nullptr ? installed : thread_arena; }

Arena& current() {
  if (installed != nullptr) return *installed;
  if (thread_arena == nullptr) thread_arena = Arena::make();
  return *thread_arena;
}

}  // namespace

Arena* Arena::make() {
  // The arena's header opens its first chunk.
  constexpr size_t header = round_up(sizeof(Chunk) + sizeof(Arena));
  char* room = static_cast<char*>(::operator new(first_chunk));
  auto* chunk = ::new (static_cast<void*>(room)) Chunk{nullptr};
  auto* arena = ::new (static_cast<void*>(room + sizeof(Chunk))) Arena();
  arena->chunks_ = chunk;
  arena->next_ = room + header;
  arena->end_ = room + first_chunk;
  arena->next_chunk_ = first_chunk * 2;
  return arena;
}

void Arena::free(Arena* arena) noexcept {
  Own* own = arena->own_;
  while (own != nullptr) {
    Own* previous = own->previous;
    ::operator delete(own);
    own = previous;
  }
  // The arena itself lives in the oldest chunk, freed last.
  Chunk* chunk = arena->chunks_;
  while (chunk != nullptr) {
    Chunk* previous = chunk->previous;
    ::operator delete(chunk);
    chunk = previous;
  }
}

void* Arena::allocate_own(size_t bytes) {
  constexpr size_t header = round_up(sizeof(Own));
  if (bytes > SIZE_MAX - header) throw std::bad_alloc();
  char* room = static_cast<char*>(::operator new(header + bytes));
  auto* own = ::new (static_cast<void*>(room)) Own{own_, nullptr, this};
  if (own_ != nullptr) own_->next = own;
  own_ = own;
  return room + header;
}

void* Arena::allocate_slow(size_t bytes, size_t align) {
  if (each_block_apart || bytes > next_chunk_ / 4) return allocate_own(bytes);
  // A new chunk of the run; the room left in the old one goes unused.
  constexpr size_t header = round_up(sizeof(Chunk));
  size_t size = next_chunk_;
  char* room = static_cast<char*>(::operator new(size));
  chunks_ = ::new (static_cast<void*>(room)) Chunk{chunks_};
  next_ = room + header;
  end_ = room + size;
  if (next_chunk_ < last_chunk) next_chunk_ *= 2;
  char* at = aligned(next_, align);
  next_ = at + bytes;
  return at;
}

void Arena::give_back(void* block, size_t bytes) noexcept {
  if (block == nullptr || (!each_block_apart && bytes < large)) return;
  auto* own = reinterpret_cast<Own*>(static_cast<char*>(block) - round_up(sizeof(Own)));
  if (own->arena != this) return;
  if (own->next != nullptr) {
    own->next->previous = own->previous;
  } else {
    own_ = own->previous;
  }
  if (own->previous != nullptr) own->previous->next = own->next;
  ::operator delete(own);
}

void* arena_allocate(size_t bytes, size_t align) { return current().allocate(bytes, align); }

bool arena_extend(void* block, size_t bytes, size_t more) noexcept {
  Arena* arena = current_if_made();
  return arena != nullptr && arena->extend(block, bytes, more);
}

void arena_give_back(void* block, size_t bytes) noexcept {
  Arena* arena = current_if_made();
  if (arena != nullptr) arena->give_back(block, bytes);
}

UseArena::UseArena(Arena* arena) noexcept : previous_(installed) { installed = arena; }

UseArena::~UseArena() { installed = previous_; }

}  // namespace vireo
