/*
 * Builds owned text on a byte array, and decimal digits in a fixed buffer.
 */
#include "host/base/string.hpp"

namespace vireo {

String::String(size_t count, char c) {
  bytes_.reserve(count);
  for (size_t i = 0; i < count; ++i) bytes_.push_back(c);
}

String& String::append(Str text) {
  if (text.empty()) return *this;
  // `text` may view this string itself: make room first, then copy from
  // where it lies now.
  size_t old = bytes_.size();
  bool inside = text.data() >= bytes_.data() && text.data() < bytes_.data() + old;
  size_t from = inside ? static_cast<size_t>(text.data() - bytes_.data()) : 0;
  // Done before `source` is worked out, as growing may move the bytes.
  if (old + text.size() > bytes_.capacity()) {
    bytes_.reserve(vec_detail::grown(bytes_.capacity(), old + text.size()));
  }
  const char* source = inside ? bytes_.data() + from : text.data();
  bytes_.insert(bytes_.end(), source, source + text.size());
  return *this;
}

String operator+(String a, Str b) {
  a.append(b);
  return a;
}

// Fills the buffer from its end, lowest digit first: 305 puts 5, 0, 3 at 19, 18, 17, where
// `start_` stays. A 0 still gives one digit.
Decimal::Decimal(uint64_t value) : start_(max_digits) {
  do {
    digits_[--start_] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
}

}  // namespace vireo
