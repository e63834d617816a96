// Owned text: the one the core uses in place of std::string.
//
// <string> was the largest header every batch of the core parsed, and its
// inline members were compiled again in each. The core's owned text is
// messages and the few literals it makes, so this one is a byte array with
// appending out of line; it reads as a Str everywhere else.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/base/str.hpp"
#include "host/base/traits.hpp"
#include "host/base/vec.hpp"

namespace vireo {

class String {
 public:
  String() = default;
  String(Str text) { append(text); }
  String(const char* text) : String(Str(text)) {}
  // `count` copies of `c`.
  String(size_t count, char c);

  size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  const char* data() const { return bytes_.data(); }
  const char* begin() const { return bytes_.begin(); }
  const char* end() const { return bytes_.end(); }
  char operator[](size_t i) const { return bytes_[i]; }
  char back() const { return bytes_.back(); }
  // A String reads as a Str wherever one is asked for (Str takes any text
  // with data() and size()); and as a standard view in the tests and tools,
  // or, written out (`std::string(s)`), as a standard string: a copy is
  // never made unseen.
  Str view() const { return {bytes_.data(), bytes_.size()}; }
  template <class View,
            class = vireo::enable_if_t<!vireo::is_same_v<View, Str> &&
                                       vireo::is_constructible_v<View, const char*, size_t>>>
  explicit(!vireo::is_trivially_copyable_v<View>) operator View() const {
    return View(bytes_.data(), bytes_.size());
  }

  void reserve(size_t n) { bytes_.reserve(n); }
  void clear() { bytes_.clear(); }
  void push_back(char c) { bytes_.push_back(c); }
  void pop_back() { bytes_.pop_back(); }
  String& append(Str text);
  String& operator+=(Str text) { return append(text); }
  String& operator+=(char c) {
    push_back(c);
    return *this;
  }

  friend bool operator==(const String& a, Str b) { return a.view() == b; }
  // String with String exactly: with the one above alone, either argument
  // could be the one converted.
  template <class Other, class = vireo::enable_if_t<vireo::is_same_v<Other, String>>>
  friend bool operator==(const String& a, const Other& b) {
    return a.view() == b.view();
  }

 private:
  Vec<char> bytes_;
};

// `a` followed by `b`.
String operator+(String a, Str b);

// `value` in decimal digits, held in place: a number written into a token
// or a message needs no allocation of its own.
class Decimal {
 public:
  static constexpr size_t max_digits = 20;  // of 2^64 - 1

  explicit Decimal(uint64_t value);
  // Only of a named Decimal: a view of a temporary's digits would dangle.
  Str view() const& { return Str(digits_ + start_, max_digits - start_); }
  Str view() const&& = delete;

 private:
  char digits_[max_digits];
  size_t start_;
};

}  // namespace vireo
