// A view of text: the one the core uses in place of std::string_view.
//
// <string_view> brought the standard's ranges, concepts and iterator
// machinery into every batch of the core, which uses a few searches and
// comparisons. Tests and tools pass their own strings in, and take theirs
// out, as they are.
#pragma once

#include <cstddef>
#include <cstring>

#include "host/base/traits.hpp"

namespace vireo {

class Str {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  constexpr Str() = default;
  constexpr Str(const char* data, size_t size) : data_(data), size_(size) {}
  // The builtin folds a literal's length where it is written.
  constexpr Str(const char* text) : data_(text), size_(__builtin_strlen(text)) {}
  // Any other contiguous text: the standard strings and views of tests and
  // tools, a Vec<char>.
  template <class Text, class = vireo::enable_if_t<vireo::is_convertible_v<
                            decltype(vireo::declval<const Text&>().data()), const char*>>>
  constexpr Str(const Text& text) : data_(text.data()), size_(text.size()) {}
  // Into a standard view or string, for the tests and tools: implicitly into
  // another view (a type that copies trivially), explicitly into a string
  // that would copy the text, so that no copy is made unseen.
  template <class View,
            class = vireo::enable_if_t<!vireo::is_same_v<View, Str> &&
                                       vireo::is_constructible_v<View, const char*, size_t>>>
  explicit(!vireo::is_trivially_copyable_v<View>) operator View() const {
    return View(data_, size_);
  }

  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const char* data() const { return data_; }
  constexpr const char* begin() const { return data_; }
  constexpr const char* end() const { return data_ + size_; }
  constexpr char operator[](size_t i) const { return data_[i]; }
  constexpr char front() const { return data_[0]; }
  constexpr char back() const { return data_[size_ - 1]; }

  // At most `count` bytes from `at`; empty from the end on.
  constexpr Str substr(size_t at, size_t count = npos) const {
    if (at > size_) at = size_;
    return Str(data_ + at, count < size_ - at ? count : size_ - at);
  }
  constexpr void remove_suffix(size_t n) { size_ -= n; }

  constexpr bool starts_with(Str prefix) const {
    return prefix.size_ <= size_ && substr(0, prefix.size_) == prefix;
  }
  // The first `c` (or `text`) at or after `from`, or npos.
  size_t find(char c, size_t from = 0) const;
  size_t find(Str text, size_t from = 0) const;
  // The last `c`, or npos.
  size_t rfind(char c) const;
  // The first byte at or after `from` that is not `c`, or npos.
  size_t find_first_not_of(char c, size_t from = 0) const;

  // The builtin (GCC, Clang and MSVC all have it) folds a comparison with a
  // short literal into a load or two, as the standard view's does.
  friend constexpr bool operator==(Str a, Str b) {
    return a.size_ == b.size_ && (a.size_ == 0 || __builtin_memcmp(a.data_, b.data_, a.size_) == 0);
  }

 private:
  const char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace vireo
