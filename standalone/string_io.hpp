// The core's text on a standard stream, for the tests' and tools' messages;
// the core itself has no streams.
#pragma once

#include <ostream>

#include "host/base/str.hpp"
#include "host/base/string.hpp"

namespace vireo {

inline std::ostream& operator<<(std::ostream& out, Str text) {
  return out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline std::ostream& operator<<(std::ostream& out, const String& text) {
  return out << text.view();
}

}  // namespace vireo
