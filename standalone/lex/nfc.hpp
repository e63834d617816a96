// Unicode normalization form C, which the compiler puts identifiers in, so
// that `e` + U+0301 and `é` are one name.
#pragma once

#include "host/base/str.hpp"
#include "host/base/string.hpp"

namespace vireo::lexing {

// `text` (valid UTF-8) in NFC.
String to_nfc(Str text);

}  // namespace vireo::lexing
