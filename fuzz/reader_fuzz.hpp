// One fuzz iteration of a syntax reader: the input is source text (lexed by
// the standalone host, so every token has its own span) or, after a 0xff
// byte, bytes for the tree generator. What a reader accepts must print back
// as exactly the trees it consumed, spans and spacing included.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "fuzz/properties.hpp"
#include "fuzz/token_gen.hpp"
#include "host/syntax/cursor.hpp"
#include "standalone/lex/lexer.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::fuzz {

// The input stream; nothing when the text does not lex. `host` keeps the
// lexed trees' groups readable.
inline std::optional<TokenStream> reader_input(standalone::Host& host, const uint8_t* data,
                                               size_t size, TokenStream (TreeGen::*generate)()) {
  if (size > 0 && data[0] == 0xff) {
    TreeGen gen(data + 1, size - 1);
    return gen.bytes().pick(8) ? (gen.*generate)() : gen.soup();
  }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!lex(text).ok()) return std::nullopt;
  return host.stream(text);
}

inline TokenStream slice(const TokenTree* from, const TokenTree* to) {
  return TokenStream(Vec<TokenTree>(from, to));
}

inline void check_prints_back(const TokenStream& printed, const TokenStream& consumed) {
  if (!same_tokens(printed, consumed)) {
    broken("a read node does not print back as read",
           standalone::to_text(consumed) + "\n" + standalone::to_text(printed));
  }
}

}  // namespace vireo::fuzz
