// Binary search over a sorted array, for the core's generated tables, in
// place of <algorithm>: that header alone cost every batch of the core more
// to parse than the tables do to compile.
#pragma once

#include <cstddef>

namespace vireo {

// One past the last element of a table, as std::end gives it.
template <class T, size_t N>
constexpr const T* end_of(const T (&table)[N]) {
  return table + N;
}

// The first element of sorted [first, last) that `key_before(key, element)`
// puts after `key`, or `last`: where std::upper_bound would point.
template <class T, class K, class Before>
const T* upper_bound(const T* first, const T* last, const K& key, Before key_before) {
  size_t count = static_cast<size_t>(last - first);
  while (count > 0) {
    size_t half = count / 2;
    if (key_before(key, first[half])) {
      count = half;
    } else {
      first += half + 1;
      count -= half + 1;
    }
  }
  return first;
}

// The first element of sorted [first, last) that `element_before(element,
// key)` does not put before `key`, or `last`: where std::lower_bound would
// point.
template <class T, class K, class Before>
const T* lower_bound(const T* first, const T* last, const K& key, Before element_before) {
  size_t count = static_cast<size_t>(last - first);
  while (count > 0) {
    size_t half = count / 2;
    if (element_before(first[half], key)) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

}  // namespace vireo
