// Character classes of the lexer. ASCII takes a fast path; everything else
// is a binary search in the generated tables.
#pragma once

namespace vireo::lexing {

bool is_xid_start(char32_t c);
bool is_xid_continue(char32_t c);

// The whitespace that separates tokens.
bool is_whitespace(char32_t c);

}  // namespace vireo::lexing
