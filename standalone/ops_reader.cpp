/*
 * Turns the flat list of ops in a core's result into nested token trees, or into a failure with a
 * message. The status decides first: the ops are read only when it is OK. The walk over them keeps
 * a stack of open groups, checks each op before using it and adds its tree to the innermost group.
 * The first refusal ends the walk and comes back as plain text, which gets its common prefix only
 * at the top.
 */
#include "standalone/ops_reader.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/base/hex.hpp"
#include "host/base/utf8.hpp"
#include "host/tokens/punct.hpp"
#include "standalone/lex/lexer.hpp"
#include "standalone/string_literal.hpp"

namespace vireo::standalone {
namespace {

// A refusal, worded as the adapter words it.
using Refusal = std::optional<std::string>;

std::string malformed(std::string_view what) {
  return "vireo_macros: malformed expansion from the core: " + std::string(what);
}

// A byte as Rust's `u8::escape_ascii` writes it.
std::string escape_ascii(uint8_t c) {
  if (c != 0) {  // a NUL byte is `\x00`
    if (const char* e = short_escape(c, Quotes::Both)) return e;
  }
  if (c >= 0x20 && c < 0x7f) return std::string(1, static_cast<char>(c));
  String out = "\\x";
  // Two digits at least, so 0x80 gives `\x80`.
  append_hex(out, c, 2);
  return std::string(out);
}

// The text of an op: checked as the adapter checks it.
std::optional<std::string_view> text_of(const VireoOutToken& op, Refusal& refusal) {
  // Null with length 0 passes as empty text; whether empty is allowed is left to each kind of op.
  if (op.text == nullptr && op.text_len != 0) {
    refusal = "a null pointer with a length";
    return std::nullopt;
  }
  std::string_view text(op.text, op.text_len);
  if (first_invalid_utf8(text) != text.size()) {
    refusal = "text that is not UTF-8";
    return std::nullopt;
  }
  return text;
}

// One literal token, or a negative number (`-1`, `-2.5`), as the compiler's
// literal parser accepts.
bool is_one_literal(std::string_view text) {
  LexResult lexed = lex(text);
  if (!lexed.ok()) return false;
  const Vec<Lexeme>& l = lexed->lexemes;
  if (l.size() == 1) return l[0].kind == LexemeKind::Literal;
  // The lexer splits `-1` into the punct `-` and the literal `1`. The digit test on the second
  // lexeme keeps out `-"a"`, which has the same two kinds.
  return l.size() == 2 && l[0].kind == LexemeKind::Punct && l[0].ch == '-' &&
         l[1].kind == LexemeKind::Literal && l[1].text[0] >= '0' && l[1].text[0] <= '9';
}

// The compiler refuses to make an identifier of anything else.
bool is_one_ident(Str text) {
  LexResult lexed = lex(text);
  if (!lexed.ok()) return false;
  const Vec<Lexeme>& l = lexed->lexemes;
  // Comparing the text matters because the lexer drops whitespace and comments and puts names in
  // NFC: `a ` lexes to the single ident `a`, but is refused since the two differ.
  return l.size() == 1 && l[0].kind == LexemeKind::Ident && l[0].text == text;
}

// A group still being filled, with the delimiter and span of the op that opened it. The bottom
// frame stands for the top level, and only its trees are used.
struct Frame {
  Delimiter delimiter = Delimiter::None;
  Span span;
  TokenStream trees;
};

// Handles every op except open and close, which build takes first. A tree is pushed to `out` only
// after its checks pass; an empty Refusal means success.
Refusal leaf(const VireoOutToken& op, const HostTrees& host, TokenStream& out) {
  Span span{op.span};
  Refusal refusal;
  switch (op.op) {
    case VIREO_OUT_HOST:
    case VIREO_OUT_HOST_AT:  // this host gives a group one span only
      // Handles count from 0, so the range check must come before the host is asked for the tree.
      if (op.handle >= host.trees) return "unknown token handle " + std::to_string(op.handle);
      out.push(host.tree(host.ctx, op.handle, span));
      return std::nullopt;
    case VIREO_OUT_IDENT: {
      auto text = text_of(op, refusal);
      if (!text) return refusal;
      // The prefix is cut off only for the emptiness test, so a bare `r#` is reported as empty;
      // the token itself keeps its `r#`.
      std::string_view name = text->substr(text->starts_with("r#") ? 2 : 0);
      if (name.empty()) return "an empty identifier";
      if (!is_one_ident(*text)) return "`" + std::string(*text) + "` is not one identifier";
      out.push(TokenTree::ident(*text, span));
      return std::nullopt;
    }
    case VIREO_OUT_PUNCT:
      if (!is_punct_token_char(static_cast<char>(op.ch))) {
        return "`" + escape_ascii(op.ch) + "` is not a punctuation character";
      }
      if (op.spacing != VIREO_ALONE && op.spacing != VIREO_JOINT) {
        return "unknown spacing " + std::to_string(op.spacing);
      }
      out.push(TokenTree::punct(static_cast<char>(op.ch),
                                op.spacing == VIREO_JOINT ? Spacing::Joint : Spacing::Alone, span));
      return std::nullopt;
    case VIREO_OUT_LITERAL: {
      auto text = text_of(op, refusal);
      if (!text) return refusal;
      if (!is_one_literal(*text)) return "`" + std::string(*text) + "` is not one literal";
      out.push(TokenTree::literal(*text, span));
      return std::nullopt;
    }
    case VIREO_OUT_STRING: {
      auto text = text_of(op, refusal);
      if (!text) return refusal;
      // The op carries the string's contents, not a written literal, so is_one_literal has no part
      // here and empty text is fine.
      out.push(TokenTree::literal(string_literal_text(*text), span));
      return std::nullopt;
    }
    default:
      return "unknown op " + std::to_string(op.op);
  }
}

// `out` is assigned only once all ops are accepted, so a refusal leaves it as it was.
Refusal build(const VireoOutToken* ops, size_t len, const HostTrees& host, TokenStream& out) {
  if (ops == nullptr && len != 0) return "a null pointer with a length";
  std::vector<Frame> stack(1);
  for (size_t i = 0; i < len; ++i) {
    const VireoOutToken& op = ops[i];
    // Checked for every op, even a close, whose span is otherwise unused.
    if (op.span >= host.spans) return "unknown span id " + std::to_string(op.span);
    if (op.op == VIREO_OUT_OPEN) {
      // VIREO_NONE is the highest delimiter accepted. The cast below relies on Delimiter numbering
      // its values as the ops do.
      if (op.delimiter > VIREO_NONE) return "unknown delimiter " + std::to_string(op.delimiter);
      stack.push_back(Frame{static_cast<Delimiter>(op.delimiter), Span{op.span}, {}});
    } else if (op.op == VIREO_OUT_CLOSE) {
      // The bottom frame must never be popped, as later leaves and the final move need it.
      if (stack.size() == 1) return "a group closed that was never opened";
      // The frame is moved out before the pop destroys it, and the finished group then goes to its
      // parent. For `a ( b )`, `b` collects in the second frame, and the close leaves `a` and the
      // group in the first.
      Frame done = std::move(stack.back());
      stack.pop_back();
      stack.back().trees.push(TokenTree::group(done.delimiter, std::move(done.trees), done.span));
    } else if (Refusal r = leaf(op, host, stack.back().trees)) {
      return r;
    }
  }
  if (stack.size() != 1) return "a group was left open";
  out = std::move(stack.front().trees);
  return std::nullopt;
}

}  // namespace

Expanded read_ops(const VireoResult& result, const HostTrees& host) {
  Expanded e;
  if (result.status == VIREO_STATUS_FAILED) {
    e.failed = true;
    e.message = std::string(result.message == nullptr ? "" : result.message, result.message_len);
    return e;
  }
  if (result.status != VIREO_STATUS_OK) {
    e.failed = true;
    e.message =
        "vireo_macros: the core answered with unknown status " + std::to_string(result.status);
    return e;
  }
  if (Refusal r = build(result.tokens, result.len, host, e.tokens)) {
    e.failed = true;
    e.message = malformed(*r);
    e.tokens = TokenStream{};
  }
  return e;
}

}  // namespace vireo::standalone
