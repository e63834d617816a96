#include "host/base/str.hpp"

namespace vireo {

size_t Str::find(char c, size_t from) const {
  // Without this, `size_ - from` would wrap for a `from` past the end.
  if (from >= size_) return npos;
  const void* at = std::memchr(data_ + from, c, size_ - from);
  return at == nullptr ? npos : static_cast<size_t>(static_cast<const char*>(at) - data_);
}

size_t Str::find(Str text, size_t from) const {
  // As the standard view: nothing is found from past the end (and `from +
  // size` cannot wrap around).
  if (from > size_ || text.size_ > size_ - from) return npos;
  for (size_t i = from; i + text.size_ <= size_; ++i) {
    if (std::memcmp(data_ + i, text.data_, text.size_) == 0) return i;
  }
  return npos;
}

size_t Str::rfind(char c) const {
  // `i` is one past the byte looked at, so the unsigned count stops at 0 without wrapping.
  for (size_t i = size_; i > 0; --i) {
    if (data_[i - 1] == c) return i - 1;
  }
  return npos;
}

size_t Str::find_first_not_of(char c, size_t from) const {
  for (size_t i = from; i < size_; ++i) {
    if (data_[i] != c) return i;
  }
  return npos;
}

}  // namespace vireo
