// The standalone host: plays the compiler's part for tests, benchmarks,
// fuzzers and tools. It lexes source text into host-side trees with real
// line:column spans, hands them to the core through the same C ABI as the
// compiler adapter (groups as handles, fetched on demand), and rebuilds the
// core's answer, mapping handed-back handles to its own trees.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/boundary/abi.h"
#include "host/tokens/token.hpp"
#include "standalone/lex/lexer.hpp"
#include "standalone/string_io.hpp"

namespace vireo::standalone {

// What an entry gave back: the tokens, or the message of a failed expansion.
// A tree the core handed back by handle is the host's own and reads its
// group contents from the host (without counting as a fetch), so keep the
// host alive while reading `tokens`.
struct Expanded {
  bool failed = false;
  std::string message;
  TokenStream tokens;  // spans are ids of the host that made them
};

// A token's place in its source text: bytes from `offset` for `length`
// (a group up to and including its closing delimiter), at line:column.
struct SpanPosition {
  uint32_t offset = 0;
  uint32_t length = 0;
  uint32_t line = 0;
  uint32_t column = 0;
};

class Host {
 public:
  Host();
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // Lexes `source` and gives it as the core sees it at an entry: top-level
  // trees as records, groups loading lazily through this host. `origin` tags
  // the spans for `where` ("" for the item, "a" for attribute arguments).
  // Throws std::runtime_error when the text does not lex.
  TokenStream stream(std::string_view source, std::string_view origin = "");
  // The same for a whole source file of `edition`, which must outlive the
  // host (its tokens view it in place): its shebang line, if it has one, is
  // no token.
  TokenStream stream_file(std::string_view source, Edition edition);

  // A group's trees read afresh from the host and not kept by `group`, for
  // walking a large stream without holding all of it: a tree that is not the
  // host's gives its own stream.
  TokenStream contents(const TokenTree& group);

  // Takes a ready-made core stream into the host, for shapes that source
  // text cannot write (invisible groups, generated trees). Trees that carry
  // a host handle must be this host's; spans must be this host's ids (or the
  // call site), else std::invalid_argument.
  TokenStream adopt(const TokenStream& trees);

  Expanded expand_attribute(VireoAttributeEntry entry, std::string_view args,
                            std::string_view item);
  Expanded expand_function(VireoFunctionEntry entry, std::string_view input);
  // The same for streams of this host (from `stream` or `adopt`) or
  // ready-made ones, which are adopted first.
  Expanded expand_attribute(VireoAttributeEntry entry, const TokenStream& args,
                            const TokenStream& item);
  Expanded expand_function(VireoFunctionEntry entry, const TokenStream& input);
  // What the host makes of an entry's result: its trees, or the refusal of
  // ops the compiler would refuse (unknown handles, unbalanced groups, ...).
  // Does not release `result`.
  Expanded receive(const VireoResult& result);

  // "3:7" for a span at line 3, column 7 of an item; "a1:5" of the
  // arguments; "call_site" for id 0.
  std::string where(Span span) const;
  // Where a span's token stands in the text it was lexed from; nothing for
  // the call site and for spans the text did not make.
  std::optional<SpanPosition> position(Span span) const;
  // One tree a line, nested groups indented:
  //   PUNCT ':' joint 3:7
  //   IDENT core 3:9
  //   GROUP {} 3:22
  //     LITERAL "text" 3:24
  std::string dump(const TokenStream& tokens) const;
  // The same with each span written by `label` in place of `where`.
  std::string dump(const TokenStream& tokens, const std::function<std::string(Span)>& label) const;

  // How many groups the core has opened since this host was made.
  size_t groups_fetched() const;

  struct State;

 private:
  // Top-level records of a stream; the core copies what it needs while the
  // entry runs, so they live only as long as the call.
  std::vector<VireoInToken> records_of(const TokenStream& trees);
  TokenStream top_level(const std::vector<uint32_t>& handles);

  std::unique_ptr<State> state_;
};

// The ABI record tag of a tree of kind `kind`.
constexpr uint8_t record_tag(TokenKind kind) {
  switch (kind) {
    case TokenKind::Group:
      return VIREO_GROUP;
    case TokenKind::Ident:
      return VIREO_IDENT;
    case TokenKind::Punct:
      return VIREO_PUNCT;
    case TokenKind::Literal:
      return VIREO_LITERAL;
  }
  return VIREO_PUNCT;
}

// Source text of a stream, tokens separated by single spaces except where
// spacing is joint (`::`, `'a`), with groups printed with their delimiters.
// Invisible groups print their contents only.
std::string to_text(const TokenStream& tokens);

// Lexes text with every span the call site, for comparing token shapes.
// Throws std::runtime_error with "L:C: message" when the text does not lex.
TokenStream lex_plain(std::string_view source);

}  // namespace vireo::standalone
