// The memory of one call. Every allocation the core makes while an entry
// runs comes from the arena of that call and goes with it, all at once,
// when the host releases the answer (host/boundary/bridge.cpp). So no value of the
// core frees anything: its containers, trees and errors are trivially
// destructible, and no reader has a destructor to run on its exits or a
// cleanup path for the compiler to build at each call that may throw.
// Those paths were over a quarter of the core's compile.
//
// Trees made outside any call (the tests and tools make their inputs so) go
// to a ScratchArena, or else to the thread's own arena, which nothing frees
// before the process ends (host/README.md says why). The plug-in makes
// none: every entry runs in its own arena.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "host/base/move.hpp"
#include "host/base/out_of_line.hpp"

namespace vireo {

// Under AddressSanitizer every block is an allocation of its own, so that
// the sanitizer still sees each one's bounds; the arena frees them together.
#if defined(__SANITIZE_ADDRESS__)
#define VIREO_ARENA_BLOCKS_APART 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VIREO_ARENA_BLOCKS_APART 1
#endif
#endif
#ifndef VIREO_ARENA_BLOCKS_APART
#define VIREO_ARENA_BLOCKS_APART 0
#endif

class Arena {
 public:
  static constexpr bool each_block_apart = VIREO_ARENA_BLOCKS_APART;
  // A block of this many bytes or more is an allocation of its own (no chunk
  // has room for one), which `give_back` frees at once: an array that
  // outgrows one leaves no copy of its old self behind, so a call's biggest
  // arrays cost what they hold.
  static constexpr size_t large = 16 * 1024;
  // The greatest alignment a block gets: operator new's (16 on x86-64 and
  // aarch64, 8 on s390x), which every chunk and block of its own starts at.
  static constexpr size_t max_align = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

  // An arena with its first chunk; throws std::bad_alloc.
  static Arena* make();
  // Frees every chunk, and the arena with them.
  static void free(Arena* arena) noexcept;

  // `bytes` at `align`, a power of two no greater than `max_align`; throws
  // std::bad_alloc.
  void* allocate(size_t bytes, size_t align) {
    if constexpr (each_block_apart) return allocate_slow(bytes, align);
    // A chunk ends at operator new's alignment, so `at` never passes it.
    char* at = aligned(next_, align);
    if (static_cast<size_t>(end_ - at) < bytes) return allocate_slow(bytes, align);
    next_ = at + bytes;
    return at;
  }
  // Grows `block` of `bytes` to `more` bytes where it lies, when it is the
  // last block allocated and its chunk has room (so it stays below
  // `large`); false otherwise.
  bool extend(void* block, size_t bytes, size_t more) noexcept {
    char* start = static_cast<char*>(block);
    if (each_block_apart || start == nullptr || start + bytes != next_ ||
        static_cast<size_t>(end_ - start) < more) {
      return false;
    }
    next_ = start + more;
    return true;
  }
  // Frees `block` of `bytes` now if it is a block of its own of this arena
  // (`bytes` of at least `large` tells); any other block stays until the
  // arena goes. Its contents must no longer be needed.
  void give_back(void* block, size_t bytes) noexcept;

 private:
  // The chunks of the normal run, newest first.
  struct Chunk {
    Chunk* previous;
  };
  // A block of its own, in a list of its own so that it can leave.
  struct Own {
    Own* previous;
    Own* next;
    Arena* arena;
  };

  Arena() = default;
  static char* aligned(char* p, size_t align) {
    return p + (-reinterpret_cast<uintptr_t>(p) & (align - 1));
  }
  void* allocate_slow(size_t bytes, size_t align);
  void* allocate_own(size_t bytes);

  char* next_ = nullptr;
  char* end_ = nullptr;
  Chunk* chunks_ = nullptr;  // the newest first
  Own* own_ = nullptr;       // the newest first
  size_t next_chunk_ = 0;    // bytes of the next chunk of the normal run
};

// From the arena of this thread's call, or the thread's own outside one.
// Out of line: inlined into the containers' allocation, as a batch of the
// core's build may do, its thread-local lookup took more instructions than
// the call (130 K more of 31 M over bench/expansion_instructions.sh).
VIREO_OUT_OF_LINE void* arena_allocate(size_t bytes, size_t align);
// Arena::extend and Arena::give_back in the same arena.
bool arena_extend(void* block, size_t bytes, size_t more) noexcept;
void arena_give_back(void* block, size_t bytes) noexcept;

// A type the arena can hold: aligned no more than its blocks are.
template <class T>
concept ArenaAligned = alignof(T) <= Arena::max_align;

// A `T` made from `args` in the current arena; a type aligned beyond what
// the arena gives is refused where it is named.
template <ArenaAligned T, class... Args>
T* arena_new(Args&&... args) {
  return ::new (arena_allocate(sizeof(T), alignof(T))) T(VIREO_FORWARD(Args, args)...);
}

// Makes `arena` the one this thread allocates from while it lives.
class UseArena {
 public:
  explicit UseArena(Arena* arena) noexcept;
  ~UseArena();
  UseArena(const UseArena&) = delete;
  UseArena& operator=(const UseArena&) = delete;

 private:
  Arena* previous_;
};

// A fresh arena for a scope, freed with it: for a test, tool or fuzzer that
// makes trees in a loop outside any call.
class ScratchArena {
 private:
  // Members go in reverse: the previous arena comes back before this one goes.
  struct Owned {
    Owned() : arena(Arena::make()) {}
    ~Owned() { Arena::free(arena); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    Arena* arena;
  };
  Owned owned_;
  UseArena use_{owned_.arena};
};

}  // namespace vireo
