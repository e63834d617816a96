/*
 * Looks a message up by its id's position in a table expanded from the same list as the enum, then
 * fills its holes.
 */
#include "host/syntax/syntax_message.hpp"

namespace vireo {
namespace {

constexpr Str texts[] = {
#define VIREO_SYNTAX_MESSAGE(id, text) text,
#include "host/base/str.hpp"
#include "host/syntax/syntax_messages.def"
#undef VIREO_SYNTAX_MESSAGE
};

}  // namespace

String syntax_message(SyntaxMessage id, std::initializer_list<Hole> holes) {
  return fill_holes(texts[static_cast<size_t>(id)], holes);
}

}  // namespace vireo
