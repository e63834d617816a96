// Source text with invisible groups written in: `#[⟦inline⟧] fn f() {}`
// gives the trees a macro's `$m:meta` would. Each `⟦ ⟧` pair is lexed as
// parentheses (one column each, like the brackets it replaces) and then
// turned invisible, so spans read as the text shows them.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "standalone/standalone_host.hpp"

namespace vireo::testing_support {

class InvisibleGroups {
 public:
  InvisibleGroups(standalone::Host& host, std::string_view source, std::string_view origin = "")
      : host_(host) {
    std::string text;
    uint32_t line = 1, column = 1;
    for (size_t i = 0; i < source.size();) {
      if (source.substr(i, open_.size()) == open_ || source.substr(i, close_.size()) == close_) {
        bool opens = source.substr(i, open_.size()) == open_;
        if (opens) marks_.insert({line, column});
        text += opens ? '(' : ')';
        i += open_.size();
        ++column;
        continue;
      }
      auto b = static_cast<unsigned char>(source[i]);
      if (b == '\n') {
        ++line;
        column = 1;
      } else if ((b & 0xc0) != 0x80) {
        ++column;
      }
      text += source[i++];
    }
    stream_ = host_.adopt(rebuild(host_.stream(text, origin)));
  }

  const TokenStream& stream() const { return stream_; }

 private:
  TokenStream rebuild(const TokenStream& in) const {
    TokenStream out;
    for (const TokenTree& t : in) {
      if (!t.is_group()) {
        out.push(t);
        continue;
      }
      auto at = host_.position(t.span);
      bool marked =
          t.is_group(Delimiter::Parenthesis) && at && marks_.count({at->line, at->column});
      out.push(
          TokenTree::group(marked ? Delimiter::None : t.delimiter, rebuild(t.stream()), t.span));
    }
    return out;
  }

  static constexpr std::string_view open_ = "⟦";
  static constexpr std::string_view close_ = "⟧";
  standalone::Host& host_;
  std::set<std::pair<uint32_t, uint32_t>> marks_;
  TokenStream stream_;
};

// The trees of `source`, `⟦ ⟧` made invisible.
inline TokenStream with_invisible_groups(standalone::Host& host, std::string_view source,
                                         std::string_view origin = "") {
  return InvisibleGroups(host, source, origin).stream();
}

}  // namespace vireo::testing_support
