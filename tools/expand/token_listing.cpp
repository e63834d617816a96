#include "tools/expand/token_listing.hpp"

#include <vector>

namespace vireo::expand {
namespace {

const char* delimiters(Delimiter d) {
  switch (d) {
    case Delimiter::Parenthesis:
      return "()";
    case Delimiter::Brace:
      return "{}";
    case Delimiter::Bracket:
      return "[]";
    case Delimiter::None:
      return "none";
  }
  return "none";
}

std::string where(const TokenTree& t, const standalone::Host& host) {
  auto at = host.position(t.span);
  if (!at) return "call-site";
  return std::to_string(at->line) + ":" + std::to_string(at->column);
}

void line(std::string& out, const TokenTree& t, size_t depth, const standalone::Host& host) {
  out.append(2 * depth, ' ');
  switch (t.kind) {
    case TokenKind::Group:
      out += "GROUP ";
      out += delimiters(t.delimiter);
      break;
    case TokenKind::Ident:
      out += "IDENT ";
      out += t.text;
      break;
    case TokenKind::Literal:
      out += "LITERAL ";
      out += t.text;
      break;
    case TokenKind::Punct:
      out += "PUNCT ";
      out += t.ch;
      out += t.spacing == Spacing::Joint ? " joint" : " alone";
      break;
  }
  out += ' ';
  out += where(t, host);
  out += '\n';
}

}  // namespace

std::string list_tokens(const TokenStream& tokens, const standalone::Host& host) {
  struct Level {
    const TokenTree* next;
    const TokenTree* end;
  };
  std::string out;
  std::vector<Level> stack{{tokens.begin(), tokens.end()}};
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.end) {
      stack.pop_back();
      continue;
    }
    const TokenTree& t = *level.next++;
    line(out, t, stack.size() - 1, host);
    if (t.is_group()) stack.push_back({t.stream().begin(), t.stream().end()});
  }
  return out;
}

}  // namespace vireo::expand
