// Unicode normalization form C, which the compiler puts identifiers in, so
// that `e` + U+0301 and `é` are one name.
#pragma once

#include <string>
#include <string_view>

namespace vireo::lexing {

// `text` (valid UTF-8) in NFC.
std::string to_nfc(std::string_view text);

}  // namespace vireo::lexing
