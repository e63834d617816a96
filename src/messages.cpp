#include "src/messages.hpp"

namespace vireo {

std::string_view message_text(Message id) {
  switch (id) {
#define VIREO_MESSAGE(id, text) \
  case Message::id:             \
    return text;
#include "src/messages.def"
#undef VIREO_MESSAGE
  }
  return {};
}

std::string fill_message(
    Message id, std::initializer_list<std::pair<std::string_view, std::string_view>> holes) {
  std::string_view text = message_text(id);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    bool filled = false;
    if (text[i] == '{') {
      for (const auto& [name, value] : holes) {
        if (text.compare(i + 1, name.size(), name) == 0 && i + 1 + name.size() < text.size() &&
            text[i + 1 + name.size()] == '}') {
          out += value;
          i += name.size() + 2;
          filled = true;
          break;
        }
      }
    }
    if (!filled) out += text[i++];
  }
  return out;
}

}  // namespace vireo
