// Ids for the readers' messages (syntax_messages.def) and filling their holes.
#pragma once

#include <initializer_list>

#include "host/base/fill_holes.hpp"

namespace vireo {

enum class SyntaxMessage {
#define VIREO_SYNTAX_MESSAGE(id, text) id,
#include "host/base/string.hpp"
#include "host/syntax/syntax_messages.def"
#undef VIREO_SYNTAX_MESSAGE
};

// The text of `id` with each `{name}` hole replaced by its value.
String syntax_message(SyntaxMessage id, std::initializer_list<Hole> holes = {});

}  // namespace vireo
