/*
 * Looks up a message's fixed text by using its id as an index, and wraps such texts, holes filled,
 * as errors placed at a span or over tokens.
 */
#include "src/messages.hpp"

namespace vireo {

namespace {

// In the order of Message.
constexpr Str message_texts[] = {
#define VIREO_MESSAGE(id, text) text,
#include "src/messages.def"
#undef VIREO_MESSAGE
};

}  // namespace

Str message_text(Message id) { return message_texts[static_cast<size_t>(id)]; }

Failed fail_at(Span span, Message id, std::initializer_list<Hole> holes) {
  return fail_at(span, fill_message(id, holes));
}

Failed fail_over(const TokenStream& tokens, Message id, std::initializer_list<Hole> holes) {
  return Failed(result_detail::box_error(SyntaxError::over(tokens, fill_message(id, holes))));
}

// Takes no hole values, so a `{name}` in the text would stay as written.
Failed fail_over(const TokenTree& first, const TokenTree& last, Message id) {
  return Failed(result_detail::box_error(SyntaxError::over(&first, &last, message(id))));
}

}  // namespace vireo
