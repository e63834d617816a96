#include "host/quote.hpp"

#include <stdexcept>
#include <string>

#include "host/lex/lex_stream.hpp"

namespace vireo {
namespace {

const QuoteArg* find_arg(std::initializer_list<QuoteArg> args, std::string_view name) {
  for (const QuoteArg& a : args) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

// Copies `in` to `out`, replacing `#name` by the tokens of its argument.
// Templates are a few levels deep, so recursing here is bounded by our own
// source text, never by user input.
void substitute(const TokenStream& in, std::initializer_list<QuoteArg> args, TokenStream& out) {
  for (size_t i = 0; i < in.size(); ++i) {
    const TokenTree& t = in[i];
    if (t.is_punct('#') && i + 1 < in.size() && in[i + 1].is_ident()) {
      const QuoteArg* arg = find_arg(args, in[i + 1].text);
      if (arg == nullptr) {
        throw std::logic_error("template names no argument " + std::string(in[i + 1].text));
      }
      out.append(arg->tokens);
      ++i;
    } else if (t.is_group()) {
      TokenStream inner;
      substitute(t.stream(), args, inner);
      out.push(TokenTree::group(t.delimiter, std::move(inner), t.span));
    } else {
      out.push(t);
    }
  }
}

}  // namespace

Quote& Quote::ident(std::string_view name) { return append(TokenTree::ident(name, span_)); }

Quote& Quote::punct(std::string_view op) {
  for (size_t i = 0; i < op.size(); ++i) {
    Spacing s = i + 1 < op.size() ? Spacing::Joint : Spacing::Alone;
    out_.push(TokenTree::punct(op[i], s, span_));
  }
  return *this;
}

Quote& Quote::string(std::string_view value) {
  return append(TokenTree::string_literal(value, span_));
}

Quote& Quote::usize(uint64_t value) { return append(TokenTree::usize_literal(value, span_)); }

Quote& Quote::boolean(bool value) { return ident(value ? "true" : "false"); }

Quote& Quote::code(std::string_view text, std::initializer_list<QuoteArg> args) {
  Result<TokenStream> lexed = lex_at(text, span_);
  if (!lexed.ok()) throw std::logic_error("malformed template: " + lexed.error().message);
  substitute(*lexed, args, out_);
  return *this;
}

}  // namespace vireo
