// The host's printed forms of streams: `where` for spans, `dump` for tests,
// `to_text` for people. All iterative: a 100,000-deep stream prints.
#include <algorithm>
#include <string>
#include <vector>

#include "host/base/utf8.hpp"
#include "host/tokens/tree_walk.hpp"
#include "standalone/host_state.hpp"
#include "standalone/string_literal.hpp"

namespace vireo::standalone {
namespace {

// `()`, or `none` for an invisible group.
std::string delimiter_pair(Delimiter d) {
  if (d == Delimiter::None) return "none";
  return {open_char(d), close_char(d)};
}

// Writes a single line for the tree itself, never its contents; a group's trees get lines of their
// own from the walk in dump. A joint colon at depth 1 labelled 3:7 gives two spaces, then PUNCT
// ':' joint 3:7.
void dump_line(std::string& out, const TokenTree& t, size_t depth, const std::string& where) {
  out.append(2 * depth, ' ');
  switch (t.kind) {
    case TokenKind::Group:
      out += "GROUP ";
      out += delimiter_pair(t.delimiter);
      break;
    case TokenKind::Ident:
      out += "IDENT ";
      out += t.text;
      break;
    case TokenKind::Literal:
      out += "LITERAL ";
      out += source_text(t);
      break;
    case TokenKind::Punct:
      out += "PUNCT '";
      out += t.ch;
      out += t.spacing == Spacing::Joint ? "' joint" : "' alone";
      break;
  }
  out += ' ';
  out += where;
  out += '\n';
}

// Brace groups print padded (`{ a }`), others tight (`(a)`); invisible
// groups print their contents only.
void open_text(std::string& out, Delimiter d, bool empty) {
  if (d == Delimiter::None) return;
  out += open_char(d);
  // The same test as in close_text, so padding comes in pairs: an empty brace group prints {} with
  // no space inside.
  if (d == Delimiter::Brace && !empty) out += ' ';
}

void close_text(std::string& out, Delimiter d, bool empty) {
  if (d == Delimiter::None) return;
  if (d == Delimiter::Brace && !empty) out += ' ';
  out += close_char(d);
}

}  // namespace

std::string Host::where(Span span) const {
  if (span.id == 0) return "call_site";
  auto at = position(span);
  if (!at) return "?" + std::to_string(span.id);
  return state_->source_of(span.id).origin + std::to_string(at->line) + ":" +
         std::to_string(at->column);
}

// Lines are counted once per source, when first asked; columns count
// characters from the line's start, a byte order mark not among them.
std::optional<SpanPosition> Host::position(Span span) const {
  // Must come before both lookups, which use the id; where prints an id refused here as ? and its
  // number.
  if (span.id == 0 || span.id >= state_->spans.size()) return std::nullopt;
  const SpanInfo& s = state_->spans[span.id];
  const SpanSource& source = state_->source_of(span.id);
  // A reference into the source's own table, so this const method fills it on the first call and
  // later calls only search it.
  std::vector<uint32_t>& starts = source.line_starts;
  if (starts.empty()) {
    starts.push_back(0);
    for (size_t i = 0; i < source.text.size(); ++i) {
      if (source.text[i] == '\n') starts.push_back(static_cast<uint32_t>(i + 1));
    }
  }
  auto line = std::upper_bound(starts.begin(), starts.end(), s.offset);
  uint32_t line_start = *std::prev(line);
  if (line_start == 0 && source.text.substr(0, 3) == "\xEF\xBB\xBF") line_start = 3;  // no column
  uint32_t column = 1;
  for (uint32_t i = line_start; i < s.offset; ++i) {
    // Continuation bytes add nothing, so a two-byte é moves the column by one.
    if (!is_continuation(static_cast<unsigned char>(source.text[i]))) ++column;
  }
  return SpanPosition{s.offset, s.length, static_cast<uint32_t>(line - starts.begin()), column};
}

std::string Host::dump(const TokenStream& tokens) const {
  return dump(tokens, [this](Span span) { return where(span); });
}

std::string Host::dump(const TokenStream& tokens,
                       const std::function<std::string(Span)>& label) const {
  struct Dump {
    const std::function<std::string(Span)>& label;
    std::string out;

    WalkStep tree(const TokenTree& t, WalkLevel&, size_t depth) {
      dump_line(out, t, depth, label(t.span));
      return t.is_group() ? WalkStep::Into : WalkStep::Over;
    }
    void leave(const TokenTree&, WalkLevel&) {}
  } dump{label, {}};
  walk_trees<std::vector>(tokens, dump);
  return std::move(dump.out);
}

std::string to_text(const TokenStream& tokens) {
  struct Text {
    std::string out;
    bool glue = true;  // no space before the next token

    // A tree writes its own leading space unless what came before it asked for none. a::b(c) comes
    // out as a :: b (c): the joint colon pulls the second one to it, and the opening parenthesis
    // does the same for c.
    WalkStep tree(const TokenTree& t, WalkLevel&, size_t) {
      if (!glue) out += ' ';
      glue = false;
      if (t.is_group()) {
        open_text(out, t.delimiter, t.stream().empty());
        glue = true;
        return WalkStep::Into;
      }
      if (t.is_punct()) {
        out += t.ch;
        glue = t.spacing == Spacing::Joint;
      } else {
        out += source_text(t);
      }
      return WalkStep::Over;
    }
    void leave(const TokenTree& group, WalkLevel&) {
      close_text(out, group.delimiter, group.stream().empty());
      // Needed for an empty group, where the glue set at its opening would otherwise reach the
      // token after it.
      glue = false;
    }
  } text;
  walk_trees<std::vector>(tokens, text);
  return std::move(text.out);
}

}  // namespace vireo::standalone
