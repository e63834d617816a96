// The lexer on any bytes: an error or lexemes, never a crash; lexemes lie
// inside the text in order; and printed text lexes back to the same lexemes.
// Every edition, and the file form that streams its lexemes, stay in place.
// Text that the crate path's own splitter takes, the lexer splits alike.
#include <string>
#include <string_view>

#include "fuzz/properties.hpp"
#include "host/syntax/path_text.hpp"
#include "standalone/lex/lex_stream.hpp"
#include "standalone/lex/lexer.hpp"
#include "standalone/lex/nfc.hpp"

namespace {

using namespace vireo;

// Lexing turns CR LF into LF. A bare CR can stand in a literal only in the
// whitespace a line continuation skips, so CR CR LF there is CR LF after one
// lexing and LF after two, as in the compiler: compare texts without CRs.
std::string without_cr(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

bool same_lexeme(const Lexeme& a, const Lexeme& b) {
  return a.kind == b.kind && a.delimiter == b.delimiter && a.ch == b.ch &&
         without_cr(a.text) == without_cr(b.text) &&
         (a.kind != LexemeKind::Punct || a.spacing == b.spacing);
}

void check_positions(const Lexeme* lexemes, size_t count, size_t size) {
  uint32_t last = 0;
  for (const Lexeme* l = lexemes; l != lexemes + count; ++l) {
    if (l->offset < last || (size > 0 && l->offset >= size) ||
        size_t{l->offset} + l->length > size) {
      fuzz::broken("lexeme out of place");
    }
    last = l->offset;
  }
}

struct CheckingSink final : LexemeSink {
  size_t size;
  explicit CheckingSink(size_t n) : size(n) {}
  void take(const Lexeme* lexemes, size_t count) override { check_positions(lexemes, count, size); }
};

void check_editions(std::string_view text) {
  for (Edition e : {Edition::E2015, Edition::E2018, Edition::E2021, Edition::E2024}) {
    CheckingSink sink(text.size());
    auto lexed = lex_file_into(text, e, sink);
    if (!lexed.ok() && (lexed.error().offset > text.size() || lexed.error().message.empty()))
      fuzz::broken("lex error out of place");
  }
}

// `split` as the splitter made it, `lexed` as the lexer did. The lexer puts
// identifiers in NFC; the splitter leaves that to the compiler, whose
// `Ident::new` normalizes the text the plug-in hands it, so an identifier
// compares in NFC.
bool same_trees(const TokenStream& split, const TokenStream& lexed) {
  if (split.size() != lexed.size()) return false;
  for (size_t i = 0; i < split.size(); ++i) {
    const TokenTree& x = split[i];
    const TokenTree& y = lexed[i];
    if (x.kind != y.kind || x.delimiter != y.delimiter || x.ch != y.ch) return false;
    if (x.is_ident() ? lexing::to_nfc(x.text) != y.text : x.text != y.text) return false;
    if (x.is_punct() && x.spacing != y.spacing) return false;
    if (x.is_group() && !same_trees(x.stream(), y.stream())) return false;
  }
  return true;
}

void check_path_text(std::string_view text) {
  Result<TokenStream> split = split_path_text(text, Span{1});
  if (!split.ok()) return;
  Result<TokenStream> lexed = lex_at(text, Span{1});
  if (!lexed.ok()) fuzz::broken("the path splitter takes text that does not lex");
  if (!same_trees(*split, *lexed)) fuzz::broken("the path splitter splits otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  vireo::ScratchArena arena;  // this input's values go with it
  check_editions(text);
  check_path_text(text);
  auto lexed = lex(text);
  if (!lexed.ok()) {
    const LexError& error = lexed.error();
    if (error.offset > size || error.message.empty()) fuzz::broken("lex error out of place");
    return 0;
  }
  const auto& first = lexed->lexemes;
  check_positions(first.data(), first.size(), size);
  std::string printed = standalone::to_text(standalone::lex_plain(text));
  auto again = lex(printed);
  if (!again.ok()) fuzz::broken("printed text does not lex", printed);
  const auto& second = again->lexemes;
  if (first.size() != second.size()) fuzz::broken("printed text lexes to other lexemes", printed);
  for (size_t i = 0; i < first.size(); ++i) {
    if (!same_lexeme(first[i], second[i]))
      fuzz::broken("printed text lexes to other lexemes", printed);
  }
  return 0;
}
