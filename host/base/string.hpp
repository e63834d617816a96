// Owned text: the one the core uses in place of String.
//
// <string> was the largest header every batch of the core parsed, and its
// inline members were compiled again in each. The core's owned text is
// messages and the few literals it makes, so this one is a byte array with
// appending out of line; it reads as a std::string_view everywhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/base/vec.hpp"

namespace vireo {

class String {
 public:
  String() = default;
  String(std::string_view text) { append(text); }
  String(const char* text) : String(std::string_view(text)) {}
  // `count` copies of `c`.
  String(size_t count, char c);

  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const char* data() const { return bytes_.data(); }
  const char* begin() const { return bytes_.begin(); }
  const char* end() const { return bytes_.end(); }
  char operator[](size_t i) const { return bytes_[i]; }
  char back() const { return bytes_.back(); }
  std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
  operator std::string_view() const { return view(); }

  void reserve(size_t n) { bytes_.reserve(n); }
  void clear() { bytes_.clear(); }
  void push_back(char c) { bytes_.push_back(c); }
  void pop_back() { bytes_.pop_back(); }
  String& append(std::string_view text);
  String& operator+=(std::string_view text) { return append(text); }
  String& operator+=(char c) {
    push_back(c);
    return *this;
  }

  friend bool operator==(const String& a, std::string_view b) { return a.view() == b; }

 private:
  Vec<char> bytes_;
};

// `a` followed by `b`.
String operator+(String a, std::string_view b);

// `value` in decimal digits.
String to_decimal(uint64_t value);

}  // namespace vireo
