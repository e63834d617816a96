#include "src/messages.hpp"

namespace vireo {

Str message_text(Message id) {
  switch (id) {
#define VIREO_MESSAGE(id, text) \
  case Message::id:             \
    return text;
#include "src/messages.def"
#undef VIREO_MESSAGE
  }
  return {};
}

Failed fail_at(Span span, String message) {
  return Failed(result_detail::box_error(SyntaxError::at(span, vireo::move(message))));
}

Failed fail_at(Span span, Message id, std::initializer_list<Hole> holes) {
  return fail_at(span, fill_message(id, holes));
}

Failed fail_over(const TokenStream& tokens, Message id, std::initializer_list<Hole> holes) {
  return Failed(result_detail::box_error(SyntaxError::over(tokens, fill_message(id, holes))));
}

Failed fail_over(const TokenTree& first, const TokenTree& last, Message id) {
  return Failed(result_detail::box_error(SyntaxError::over(&first, &last, message(id))));
}

}  // namespace vireo
