// The readers that turn one attribute argument's literal into a value. Each
// looks only at its literal and fails at `span` (the literal's own span),
// naming the option `field` in its message.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/base/option.hpp"
#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/path.hpp"
#include "host/tokens/result.hpp"

namespace vireo::entry {

// Each gives its value in `out`, or an error and `out` as it was.
//
// An integer literal's value, whatever its radix, separators or suffix.
Result<Unit> parse_int(const Lit& value, Span span, Str field, uint64_t& out);
// A string's value; a literal of no known kind gives its text as written.
Result<Unit> parse_string(const Lit& value, Span span, Str field, String& out);
Result<Unit> parse_bool(const Lit& value, Span span, Str field, bool& out);
// The longest `crate = "…"` text read as a path, in bytes. A crate path
// names the runtime crate, a few segments as a rule, and no real one comes
// near 4 KB; the path is written at every place the expansion names the
// runtime, so without a bound a path of some megabytes grew the output by
// hundreds of times its size.
constexpr size_t max_path_text = 4096;

// The path written inside an unsuffixed string of at most `max_path_text`
// bytes, every token at `span`.
Result<Unit> parse_path(const Lit& value, Span span, Str field, Option<Path>& out);

}  // namespace vireo::entry
