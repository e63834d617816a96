/*
 * Finds a message's text through a switch generated from messages.def, and fills its holes on
 * request.
 */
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
  // The enum and the cases expand the same list, so only a value outside the enumerators gets
  // here.
  return {};
}

String fill_message(Message id, std::initializer_list<Hole> holes) {
  return fill_holes(message_text(id), holes);
}

}  // namespace vireo
