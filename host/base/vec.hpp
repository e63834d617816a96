// A growable array: the one the core uses in place of std::vector.
//
// Every user compiles the core, and the standard vector's layers of
// allocator traits, iterator wrappers and relocation helpers were most of
// the functions the compiler had to instantiate and optimise, once per
// element type and again in every translation unit. This one is a handful
// of members over three pointers: the same loads and stores per push or
// index, a fraction of the compile.
//
// Elements must move without throwing, so growing never needs a fallback,
// and must be trivially destructible, as every value of the core is: the
// memory comes from the call's arena (host/base/arena.hpp) and goes with
// it, so an array has nothing to do when it goes. An array that grows while
// it is the arena's last block grows in place, and a large one frees the
// block it outgrew. Allocation failure throws std::bad_alloc, as everywhere
// else in the core.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <new>

#include "host/base/arena.hpp"
#include "host/base/move.hpp"
#include "host/base/out_of_line.hpp"
#include "host/base/traits.hpp"

namespace vireo {

namespace vec_detail {
// The capacity to grow to from `capacity` so that `needed` elements fit:
// at least double, so that pushes stay amortised constant.
size_t grown(size_t capacity, size_t needed);
// Raw storage for `count` elements of `size` bytes at `align`, from the
// current arena; throws std::bad_alloc.
void* allocate(size_t count, size_t size, size_t align);

// Storage of an array: where it starts, and how many elements it has room
// for.
struct Room {
  void* first;
  size_t capacity;
};
// Gives an array's old storage of `bytes` at `first` back to the arena,
// if it can.
inline void retire(void* first, size_t bytes) noexcept {
  if (Arena::each_block_apart || bytes >= Arena::large) arena_give_back(first, bytes);
}

// The storage at `first`, room for `capacity` elements of `size` bytes at
// `align` with the first `count` made, grown for a push: to room for at
// least double, in place when it is the arena's last block, else elsewhere,
// the elements copied over as bytes, and the old storage kept for the
// caller to retire once the new element is made, as its arguments may lie
// in it. For elements that move as bytes, which most of the core's do:
// their arrays share this one growth, where each used to have its own.
// Throws std::bad_alloc.
Room push_room(void* first, size_t count, size_t capacity, size_t size, size_t align);
// The storage at `first` (as above, `used` elements made) with the `count`
// elements at `from` copied in as bytes at `offset`: in place when there is
// room, else grown as for a push, the old storage retired. `from` may lie
// in the array itself. For elements that copy as bytes: their inserts share
// this one, where each element and source type had its own. Throws
// std::bad_alloc, changing nothing.
Room insert_bytes(void* first, size_t used, size_t capacity, size_t offset, const void* from,
                  size_t count, size_t size, size_t align);
}  // namespace vec_detail

// What an array's elements must be, checked where they are made, as the
// type may be incomplete where the array is declared (a pattern holds an
// array of patterns).
template <class T>
concept VecElement = vireo::is_trivially_destructible_v<T> &&
    vireo::is_nothrow_move_constructible_v<T> && ArenaAligned<T>;

// Reads as it moves: for inserting a range that is moved rather than
// copied, in place of std::move_iterator and its header.
template <class T>
struct Moving {
  T* at;
  T&& operator*() const { return static_cast<T&&>(*at); }
  Moving& operator++() {
    ++at;
    return *this;
  }
  friend bool operator==(Moving a, Moving b) { return a.at == b.at; }
  friend ptrdiff_t operator-(Moving a, Moving b) { return a.at - b.at; }
};
template <class T>
Moving<T> moving(T* at) {
  return Moving<T>{at};
}

// Under AddressSanitizer, traps on a use of a moved-from array (Vec's move
// says why there is nothing to check otherwise).
#if VIREO_ARENA_BLOCKS_APART
#define VIREO_VEC_LIVE(v) \
  if ((v).first_ == Vec::moved_mark()) __builtin_trap()
#else
#define VIREO_VEC_LIVE(v) static_cast<void>(0)
#endif

template <class T>
class Vec {
 public:
  using value_type = T;
  using iterator = T*;
  using const_iterator = const T*;
  using size_type = size_t;
  using reference = T&;
  using const_reference = const T&;

  Vec() noexcept = default;
  // `n` value-initialised elements.
  explicit Vec(size_t n) { resize(n); }
  Vec(std::initializer_list<T> items) { append_copies(items.begin(), items.end()); }
  // From a range of another sequence (pointers, or move iterators over them).
  template <class It>
  Vec(It first, It last) {
    append_copies(first, last);
  }
  Vec(const Vec& other) {
    VIREO_VEC_LIVE(other);
    append_copies(other.first_, other.last_);
  }
  Vec& operator=(const Vec& other) {
    if (this != &other) *this = Vec(other);
    return *this;
  }
  // A move takes the three pointers and leaves `other` as it was: a
  // moved-from array may only be assigned to or dropped. So the move is
  // trivial, and so is that of every value holding arrays (streams, paths,
  // types, signatures), which the compiler then copies as bytes instead of
  // building and optimising a move of its own for each: 7 % of the core's
  // compile. Under AddressSanitizer a moved-from array is marked, and any
  // other use of it traps. The old elements are dropped, which asks nothing
  // of them.
#if VIREO_ARENA_BLOCKS_APART
  Vec(Vec&& other) noexcept : first_(other.first_), last_(other.last_), cap_(other.cap_) {
    other.mark_moved();
  }
  Vec& operator=(Vec&& other) noexcept {
    if (this != &other) {
      VIREO_VEC_LIVE(other);
      first_ = other.first_;
      last_ = other.last_;
      cap_ = other.cap_;
      other.mark_moved();
    }
    return *this;
  }
#else
  Vec(Vec&&) noexcept = default;
  Vec& operator=(Vec&&) noexcept = default;
#endif

  size_t size() const {
    VIREO_VEC_LIVE(*this);
    return static_cast<size_t>(last_ - first_);
  }
  bool empty() const {
    VIREO_VEC_LIVE(*this);
    return first_ == last_;
  }
  size_t capacity() const { return static_cast<size_t>(cap_ - first_); }

  T* data() {
    VIREO_VEC_LIVE(*this);
    return first_;
  }
  const T* data() const {
    VIREO_VEC_LIVE(*this);
    return first_;
  }
  T* begin() {
    VIREO_VEC_LIVE(*this);
    return first_;
  }
  T* end() {
    VIREO_VEC_LIVE(*this);
    return last_;
  }
  const T* begin() const {
    VIREO_VEC_LIVE(*this);
    return first_;
  }
  const T* end() const {
    VIREO_VEC_LIVE(*this);
    return last_;
  }
  T& operator[](size_t i) { return first_[i]; }
  const T& operator[](size_t i) const { return first_[i]; }
  T& front() { return *first_; }
  const T& front() const { return *first_; }
  T& back() { return last_[-1]; }
  const T& back() const { return last_[-1]; }

  void reserve(size_t n) {
    VIREO_VEC_LIVE(*this);
    if (n > capacity()) reallocate(n);
  }
  void push_back(const T& value) { emplace_back(value); }
  // A value that copies as bytes is copied: one push for both.
  void push_back(T&& value) {
    if constexpr (vireo::is_trivially_copyable_v<T>) {
      emplace_back(static_cast<const T&>(value));
    } else {
      emplace_back(VIREO_MOVE(value));
    }
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    VIREO_VEC_LIVE(*this);
    if (last_ == cap_) return grow_emplace(VIREO_FORWARD(Args, args)...);
    T* slot = ::new (static_cast<void*>(last_)) T(VIREO_FORWARD(Args, args)...);
    ++last_;
    return *slot;
  }
  void pop_back() { --last_; }
  void clear() {
    VIREO_VEC_LIVE(*this);
    last_ = first_;
  }
  // Shrinks to `n` elements, or grows with value-initialised ones.
  void resize(size_t n) {
    if (n <= size()) {
      last_ = first_ + n;
      return;
    }
    reserve(n);
    for (T* end = first_ + n; last_ != end; ++last_) ::new (static_cast<void*>(last_)) T();
  }

  // In the middle, the new element is pushed and moved down into place.
  T* insert(const T* at, T value) {
    VIREO_VEC_LIVE(*this);
    size_t offset = static_cast<size_t>(at - first_);
    emplace_back(VIREO_MOVE(value));
    for (size_t i = size() - 1; i > offset; --i) vireo::swap(first_[i], first_[i - 1]);
    return first_ + offset;
  }
  // Inserts copies of [first, last) (or moves, through move iterators),
  // which may lie in this array itself. A copy that throws leaves the array
  // as it was.
  template <class It>
  T* insert(const T* at, It first, It last) {
    VIREO_VEC_LIVE(*this);
    size_t offset = static_cast<size_t>(at - first_);
    size_t count = static_cast<size_t>(last - first);
    if (count == 0) return first_ + offset;
    if (at == last_ && count <= static_cast<size_t>(cap_ - last_)) {
      T* made = last_;
      last_ = construct(last_, first, last);
      return made;
    }
    if constexpr (vireo::is_trivially_copyable_v<T> && contiguous<It>) {
      size_t used = size();
      vec_detail::Room room = vec_detail::insert_bytes(
          first_, used, capacity(), offset, address(first), count, sizeof(T), alignof(T));
      first_ = static_cast<T*>(room.first);
      last_ = first_ + used + count;
      cap_ = first_ + room.capacity;
    } else {
      insert_elsewhere(offset, count, first, last);
    }
    return first_ + offset;
  }

  T* erase(const T* at) { return erase(at, at + 1); }
  T* erase(const T* from, const T* to) {
    VIREO_VEC_LIVE(*this);
    T* hole = first_ + (from - first_);
    T* rest = first_ + (to - first_);
    if (hole == rest) return hole;
    T* out = hole;
    for (T* p = rest; p != last_; ++p, ++out) *out = VIREO_MOVE(*p);
    last_ = out;
    return hole;
  }

  void swap(Vec& other) noexcept {
    VIREO_VEC_LIVE(*this);
    VIREO_VEC_LIVE(other);
    vireo::swap(first_, other.first_);
    vireo::swap(last_, other.last_);
    vireo::swap(cap_, other.cap_);
  }

  friend bool operator==(const Vec& a, const Vec& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if (!(a.first_[i] == b.first_[i])) return false;
    }
    return true;
  }

 private:
#if VIREO_ARENA_BLOCKS_APART
  // An address no block has.
  static T* moved_mark() { return reinterpret_cast<T*>(uintptr_t{Arena::max_align}); }
  void mark_moved() noexcept { first_ = last_ = cap_ = moved_mark(); }
#endif

  // Whether [first, last) of an `It` lies in one run of memory, so that a
  // value that copies as bytes can be copied from it in one block.
  template <class It>
  static constexpr bool contiguous =
      vireo::is_same_v<It, T*> || vireo::is_same_v<It, const T*> || vireo::is_same_v<It, Moving<T>>;
  template <class It>
  static const T* address(It it) {
    if constexpr (vireo::is_same_v<It, Moving<T>>) {
      return it.at;
    } else {
      return it;
    }
  }

  static T* allocate(size_t n) {
    static_assert(VecElement<T>);
    return static_cast<T*>(vec_detail::allocate(n, sizeof(T), alignof(T)));
  }

  // Moves [from, to) to the raw storage at `dest`, leaving [from, to) raw.
  // Types that move as bytes (trees, streams and most others) move in one
  // block copy, as the standard vector moves trivially copyable ones; all
  // others element by element.
  static void relocate(T* from, T* to, T* dest) noexcept {
    if constexpr (vireo::is_trivially_move_constructible_v<T>) {
      if (from != to) std::memcpy(static_cast<void*>(dest), from, sizeof(T) * (to - from));
    } else {
      for (; from != to; ++from, ++dest) ::new (static_cast<void*>(dest)) T(VIREO_MOVE(*from));
    }
  }

  // Copies [first, last) into the raw storage at `dest`, and gives the end
  // of what it made.
  template <class It>
  static T* construct(T* dest, It first, It last) {
    static_assert(VecElement<T>);
    for (; first != last; ++first, ++dest) ::new (static_cast<void*>(dest)) T(*first);
    return dest;
  }

  // Grows the storage to room for `n` where it lies, if it can.
  bool extend(size_t n) noexcept {
    if (n > SIZE_MAX / sizeof(T)) return false;  // allocate() says so
    if (!arena_extend(first_, sizeof(T) * (cap_ - first_), sizeof(T) * n)) return false;
    cap_ = first_ + n;
    return true;
  }

  // Takes `fresh` (room for `n`, the first `count` made) as the storage; the
  // old one, its elements moved out, goes back to the arena if it can.
  void adopt(T* fresh, size_t n, size_t count) noexcept {
    vec_detail::retire(first_, sizeof(T) * (cap_ - first_));
    first_ = fresh;
    last_ = fresh + count;
    cap_ = fresh + n;
  }

  VIREO_OUT_OF_LINE void reallocate(size_t n) {
    if (extend(n)) return;
    T* fresh = allocate(n);
    size_t count = size();
    relocate(first_, last_, fresh);
    adopt(fresh, n, count);
  }

  // The slow path of emplace_back, apart so that the fast path stays small.
  // The new element is made before the old ones move: `args` may refer to
  // one of them.
  template <class... Args>
  VIREO_OUT_OF_LINE T& grow_emplace(Args&&... args) {
    size_t count = size();
    if constexpr (vireo::is_trivially_move_constructible_v<T>) {
      // The old storage stays until the new element is made: `args` may
      // lie in it.
      static_assert(VecElement<T>);
      T* old = first_;
      size_t old_capacity = static_cast<size_t>(cap_ - first_);
      vec_detail::Room room =
          vec_detail::push_room(first_, count, old_capacity, sizeof(T), alignof(T));
      first_ = static_cast<T*>(room.first);
      last_ = first_ + count;
      cap_ = first_ + room.capacity;
      T* slot = ::new (static_cast<void*>(last_)) T(VIREO_FORWARD(Args, args)...);
      ++last_;
      if (old != first_) vec_detail::retire(old, sizeof(T) * old_capacity);
      return *slot;
    } else {
      size_t n = vec_detail::grown(static_cast<size_t>(cap_ - first_), count + 1);
      if (extend(n)) {
        T* slot = ::new (static_cast<void*>(last_)) T(VIREO_FORWARD(Args, args)...);
        ++last_;
        return *slot;
      }
      T* fresh = allocate(n);
      ::new (static_cast<void*>(fresh + count)) T(VIREO_FORWARD(Args, args)...);
      relocate(first_, last_, fresh);
      adopt(fresh, n, count + 1);
      return fresh[count];
    }
  }

  // New storage, the `count` new elements from [first, last) made first
  // at `offset` (they may lie in the old storage), then the old ones moved
  // around them.
  template <class It>
  VIREO_OUT_OF_LINE void insert_elsewhere(size_t offset, size_t count, It first, It last) {
    size_t n = vec_detail::grown(static_cast<size_t>(cap_ - first_), size() + count);
    if (offset == size() && extend(n)) {
      last_ = construct(last_, first, last);
      return;
    }
    T* fresh = allocate(n);
    construct(fresh + offset, first, last);
    relocate(first_, first_ + offset, fresh);
    relocate(first_ + offset, last_, fresh + offset + count);
    adopt(fresh, n, size() + count);
  }

  // Into an array still empty: room for exactly [first, last), then the
  // copies (or moves, through move iterators).
  template <class It>
  void append_copies(It first, It last) {
    size_t count = static_cast<size_t>(last - first);
    if (count == 0) return;
    first_ = allocate(count);
    last_ = construct(first_, first, last);
    cap_ = last_;
  }

  T* first_ = nullptr;
  T* last_ = nullptr;
  T* cap_ = nullptr;
};

}  // namespace vireo
