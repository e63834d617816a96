#include "host/base/arena.hpp"

#include <cstdint>
#include <new>

namespace vireo {
namespace {

// Chunks double from the first to the last size; a block of more than a
// quarter of the next chunk gets a chunk of its own, so that a large array
// wastes no room of the normal run.
constexpr size_t first_chunk = 4096;
constexpr size_t last_chunk = 1 << 20;

// The arena the running call allocates from, if any. The only thread-local
// slots of the core: set for the length of a call (UseArena), and of the
// thread's own arena, which only trees made outside a call use.
thread_local Arena* installed = nullptr;

struct ThreadArena {
  Arena* arena = nullptr;
  ~ThreadArena() {
    if (arena != nullptr) Arena::free(arena);
  }
};
thread_local ThreadArena thread_arena;

Arena& current() {
  if (installed != nullptr) return *installed;
  if (thread_arena.arena == nullptr) thread_arena.arena = Arena::make();
  return *thread_arena.arena;
}

}  // namespace

Arena* Arena::make() {
  // The arena's header opens its first chunk.
  constexpr size_t header = (sizeof(Chunk) + sizeof(Arena) + 15) / 16 * 16;
  char* room = static_cast<char*>(::operator new(first_chunk));
  auto* chunk = ::new (static_cast<void*>(room)) Chunk{nullptr, first_chunk};
  auto* arena = ::new (static_cast<void*>(room + sizeof(Chunk))) Arena();
  arena->chunks_ = chunk;
  arena->next_ = room + header;
  arena->end_ = room + first_chunk;
  arena->next_chunk_ = first_chunk * 2;
  return arena;
}

void Arena::free(Arena* arena) noexcept {
  Chunk* chunk = arena->chunks_;
  while (chunk != nullptr) {
    Chunk* previous = chunk->previous;
    ::operator delete(chunk);
    chunk = previous;
  }
}

void* Arena::allocate_slow(size_t bytes, size_t align) {
  if (bytes > SIZE_MAX / 4) throw std::bad_alloc();
  size_t header = (sizeof(Chunk) + 15) / 16 * 16;
  if (each_block_apart || bytes > next_chunk_ / 4) {
    // Its own chunk, behind the newest, which keeps its room.
    char* room = static_cast<char*>(::operator new(header + bytes));
    auto* chunk = ::new (static_cast<void*>(room)) Chunk{chunks_->previous, header + bytes};
    chunks_->previous = chunk;
    return room + header;
  }
  char* room = static_cast<char*>(::operator new(next_chunk_));
  chunks_ = ::new (static_cast<void*>(room)) Chunk{chunks_, next_chunk_};
  next_ = room + header;
  end_ = room + next_chunk_;
  if (next_chunk_ < last_chunk) next_chunk_ *= 2;
  char* at = aligned(next_, align);
  next_ = at + bytes;
  return at;
}

void* arena_allocate(size_t bytes, size_t align) { return current().allocate(bytes, align); }

bool arena_extend(void* block, size_t bytes, size_t more) noexcept {
  Arena* arena = installed != nullptr ? installed : thread_arena.arena;
  return arena != nullptr && arena->extend(block, bytes, more);
}

UseArena::UseArena(Arena* arena) noexcept : previous_(installed) { installed = arena; }

UseArena::~UseArena() { installed = previous_; }

}  // namespace vireo
