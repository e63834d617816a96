// Ids for the macros' fixed messages (messages.def) and filling their holes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "host/base/fill_holes.hpp"

namespace vireo {

enum class Message {
#define VIREO_MESSAGE(id, text) id,
#include "src/messages.def"
#undef VIREO_MESSAGE
};

std::string_view message_text(Message id);

// The text of `id` with each `{name}` hole replaced by its value.
std::string fill_message(Message id, std::initializer_list<Hole> holes);

inline std::string message(Message id) { return std::string(message_text(id)); }

}  // namespace vireo
