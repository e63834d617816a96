// Ids for the macros' fixed messages (messages.def) and filling their holes.
#pragma once

#include <initializer_list>

#include "host/base/fill_holes.hpp"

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
String fill_message(Message id, std::initializer_list<Hole> holes);

inline String message(Message id) { return String(message_text(id)); }

}  // namespace vireo
