// The readers that turn one attribute argument's literal into a value. Each
// looks only at its literal and fails at `span` (the literal's own span),
// naming the option `field` in its message.
#pragma once

#include <cstdint>

#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/path.hpp"
#include "host/tokens/result.hpp"

namespace vireo::entry {

// An integer literal's value, whatever its radix, separators or suffix.
Result<uint64_t> parse_int(Lit value, Span span, Str field);
// A string's value; a literal of no known kind gives its text as written.
Result<String> parse_string(Lit value, Span span, Str field);
Result<bool> parse_bool(Lit value, Span span, Str field);
// The path written inside an unsuffixed string, every token at `span`.
Result<Path> parse_path(Lit value, Span span, Str field);

}  // namespace vireo::entry
