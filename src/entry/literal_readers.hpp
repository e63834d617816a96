// The readers that turn one attribute argument's literal into a value. Each
// looks only at its literal and fails at `span` (the literal's own span),
// naming the option `field` in its message.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/path.hpp"
#include "host/tokens/result.hpp"

namespace vireo::entry {

// An integer literal's value, whatever its radix, separators or suffix.
Result<uint64_t> parse_int(const Lit& value, Span span, Str field);
// A string's value; a literal of no known kind gives its text as written.
Result<String> parse_string(const Lit& value, Span span, Str field);
Result<bool> parse_bool(const Lit& value, Span span, Str field);
// The longest `crate = "…"` text read as a path, in bytes. A crate path
// names the runtime crate, a few segments as a rule, and no real one comes
// near 4 KB; the path is written at every place the expansion names the
// runtime, so without a bound a path of some megabytes grew the output by
// hundreds of times its size.
constexpr size_t max_path_text = 4096;

// The path written inside an unsuffixed string of at most `max_path_text`
// bytes, every token at `span`.
Result<Path> parse_path(const Lit& value, Span span, Str field);

}  // namespace vireo::entry
