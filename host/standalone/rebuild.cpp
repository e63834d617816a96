// An entry's answer, the ops of a VireoResult, back into trees, checked the
// way the compiler adapter checks them: a bad op fails the expansion with a
// message instead of crashing the host.
#include <optional>
#include <string>

#include "host/bridge.hpp"
#include "host/lex/lexer.hpp"
#include "host/lex/unicode.hpp"
#include "host/punct.hpp"
#include "host/standalone/host_state.hpp"

namespace vireo::standalone {
namespace {

using Refusal = std::optional<std::string>;

// What has been read of a group between its open and its close. build keeps one more at the bottom
// for the top-level trees, which never becomes a group.
struct Frame {
  Delimiter delimiter = Delimiter::None;
  Span span;
  TokenStream trees;
};

// A view of the op's bytes, neither copied nor checked: the cases of leaf that use the text test
// it themselves.
std::string_view text_of(const VireoOutToken& op) { return {op.text, op.text_len}; }

bool is_valid_utf8(std::string_view text) {
  return lexing::first_invalid_utf8(text) == text.size();
}

// One literal token, or a negative number (`-1`, `-2.5`), as the compiler's
// literal parser accepts.
bool is_one_literal(std::string_view text) {
  auto lexed = lex(text);
  // `lex` gives a variant here, so a null pointer means the text did not lex, which simply counts
  // as not being a literal.
  auto* lexemes = std::get_if<std::vector<Lexeme>>(&lexed);
  if (lexemes == nullptr) return false;
  const std::vector<Lexeme>& l = *lexemes;
  if (l.size() == 1) return l[0].kind == LexemeKind::Literal;
  // `-1` lexes to a mark and a literal. Looking at the literal's first character refuses a minus
  // before a quoted one, such as `-'a'`.
  return l.size() == 2 && l[0].kind == LexemeKind::Punct && l[0].ch == '-' &&
         l[1].kind == LexemeKind::Literal && l[1].text[0] >= '0' && l[1].text[0] <= '9';
}

bool is_one_ident(std::string_view text) {
  auto lexed = lex(text);
  auto* lexemes = std::get_if<std::vector<Lexeme>>(&lexed);
  // The size test must come before the indexing, and the final comparison refuses input with
  // anything around the identifier.
  return lexemes != nullptr && lexemes->size() == 1 && (*lexemes)[0].kind == LexemeKind::Ident &&
         (*lexemes)[0].text == text;
}

// A host tree handed back by handle: the host's own token at the given span.
// Groups stay lazy, read through the quiet view, so this costs the same for
// any size of group.
TokenTree host_tree(Host::State& state, uint32_t handle, Span span) {
  VireoInToken record = state.record_of(handle);
  TokenTree t = from_host(&state.view, VireoInStream{&record, 1})[0];
  // The record describes the token where the host lexed it; this gives the tree the span the core
  // asked for instead.
  t.span = span;
  return t;
}

// Each refusal is worded to follow `the macro returned `, which rebuild puts before it; a new
// message has to fit that sentence.
Refusal leaf(Host::State& state, const VireoOutToken& op, TokenStream& out) {
  Span span{op.span};
  std::string_view text = text_of(op);
  switch (op.op) {
    case VIREO_OUT_HOST:
      // The bound must be tested before host_tree, which uses the handle to look up a record. With
      // 3 nodes the last good handle is 2.
      if (op.handle >= state.nodes.size()) return "an unknown token handle";
      out.push(host_tree(state, op.handle, span));
      return std::nullopt;
    case VIREO_OUT_IDENT:
      if (!is_one_ident(text)) return "an invalid identifier `" + std::string(text) + "`";
      out.push(TokenTree::ident(text, span));
      return std::nullopt;
    case VIREO_OUT_PUNCT:
      if (!is_punct_token_char(static_cast<char>(op.ch))) return "an invalid punctuation character";
      out.push(TokenTree::punct(static_cast<char>(op.ch),
                                op.spacing == VIREO_JOINT ? Spacing::Joint : Spacing::Alone, span));
      return std::nullopt;
    case VIREO_OUT_LITERAL:
      if (!is_one_literal(text)) return "an invalid literal `" + std::string(text) + "`";
      out.push(TokenTree::literal(text, span));
      return std::nullopt;
    case VIREO_OUT_STRING:
      // The text is a string's value, so quotes and newlines in it are fine and it is not lexed,
      // unlike the literal above.
      if (!is_valid_utf8(text)) return "a string that is not UTF-8";
      out.push(TokenTree::string_literal(text, span));
      return std::nullopt;
    default:
      return "an unknown op " + std::to_string(op.op);
  }
}

// For `{()}` the stack goes from 1 frame to 2 and 3, then back to 2 and 1, each close moving a
// finished group into the frame below. `out` is assigned only at the end, so a refusal leaves it
// untouched.
Refusal build(Host::State& state, const VireoOutToken* ops, size_t len, TokenStream& out) {
  if (ops == nullptr && len != 0) return "no tokens where it promised some";
  std::vector<Frame> stack(1);
  for (size_t i = 0; i < len; ++i) {
    const VireoOutToken& op = ops[i];
    // A close is exempt because its span is not used: the group takes the one its open gave.
    if (op.op != VIREO_OUT_CLOSE && op.span >= state.spans.size()) return "an unknown span id";
    if (op.op == VIREO_OUT_OPEN) {
      if (op.delimiter > VIREO_NONE) return "an unknown delimiter";
      stack.push_back(Frame{static_cast<Delimiter>(op.delimiter), Span{op.span}, {}});
    } else if (op.op == VIREO_OUT_CLOSE) {
      if (stack.size() == 1) return "a group closed that was never opened";
      // Moved out before the pop, since the group's trees must outlive their frame and the parent
      // becomes the back only afterwards.
      Frame done = std::move(stack.back());
      stack.pop_back();
      stack.back().trees.push(TokenTree::group(done.delimiter, std::move(done.trees), done.span));
    } else if (Refusal r = leaf(state, op, stack.back().trees)) {
      return r;
    }
  }
  // The bottom frame alone must remain; each frame above it is an open without its close.
  if (stack.size() != 1) return "a group that was never closed";
  out = std::move(stack.front().trees);
  return std::nullopt;
}

}  // namespace

Expanded rebuild(Host::State& state, const VireoResult& result) {
  Expanded e;
  // Every status other than OK is a failure told in the core's own message, without the `the macro
  // returned` wording.
  if (result.status != VIREO_STATUS_OK) {
    e.failed = true;
    e.message = std::string(result.message == nullptr ? "" : result.message, result.message_len);
    return e;
  }
  if (Refusal r = build(state, result.tokens, result.len, e.tokens)) {
    e.failed = true;
    e.message = "the macro returned " + *r;
    e.tokens = TokenStream{};
  }
  return e;
}

}  // namespace vireo::standalone
