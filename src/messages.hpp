// Ids for the macros' fixed messages (messages.def) and filling their holes.
#pragma once

#include <initializer_list>

#include "host/base/fill_holes.hpp"
#include "host/base/out_of_line.hpp"
#include "host/syntax/cursor.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

enum class Message {
#define VIREO_MESSAGE(id, text) id,
#include "host/base/str.hpp"
#include "host/base/string.hpp"
#include "src/messages.def"
#undef VIREO_MESSAGE
};

Str message_text(Message id);

// The text of `id` with each `{name}` hole replaced by its value.
inline String fill_message(Message id, std::initializer_list<Hole> holes) {
  return fill_holes(message_text(id), holes);
}

inline String message(Message id) { return String(message_text(id)); }

// An error on its way out of any Result (`Failed`, host/syntax/cursor.hpp):
// the message `id` with its holes filled, at `span` or over `tokens`
// (SyntaxError::at and ::over). Out of line, and what the callers do with it
// is one pointer: every check of the entries has an error path, made again
// at each one when inlined.
VIREO_ERROR_PATH Failed fail_at(Span span, Message id, std::initializer_list<Hole> holes = {});
VIREO_ERROR_PATH Failed fail_over(const TokenStream& tokens, Message id,
                                  std::initializer_list<Hole> holes = {});
// From the span of `first` to that of `last`.
VIREO_ERROR_PATH Failed fail_over(const TokenTree& first, const TokenTree& last, Message id);

}  // namespace vireo
