#include "host/quote/quote.hpp"

#include "host/base/vec.hpp"

namespace vireo {
namespace {

struct MissingArgument {};

const QuoteArg& find_arg(std::initializer_list<QuoteArg> args, Str name) {
  for (const QuoteArg& a : args) {
    if (a.name == name) return a;
  }
  // A template and its call disagree: the core's own fault, which the entry
  // wrapper reports as an internal failure.
  throw MissingArgument{};
}

// One piece of a checked template (see quote_template.hpp): what it is and
// where it ends.
enum class Piece : uint8_t { Space, Argument, Punct, Ident, Literal, Open, Close };

struct Scan {
  Piece piece;
  size_t end;
};

Scan scan(Str t, size_t i) {
  using namespace template_text;
  char c = t[i];
  if (is_space(c)) return {Piece::Space, i + 1};
  if (is_argument(t, i)) return {Piece::Argument, skip_word(t, i + 1)};
  if (is_punct(c)) return {Piece::Punct, i + 1};
  if (is_ident_start(c)) return {Piece::Ident, skip_word(t, i)};
  if (is_digit(c)) return {Piece::Literal, skip_word(t, i)};
  if (c == '"') return {Piece::Literal, skip_string(t, i)};
  if (is_open(c)) return {Piece::Open, i + 1};
  return {Piece::Close, i + 1};  // the template was checked to balance
}

Str argument_name(Str t, size_t i, size_t end) { return t.substr(i + 1, end - i - 1); }

// A string literal with nothing to escape is made by the host from its
// value, which needs no lexing; `'` stays out, as hosts differ on it.
TokenTree template_literal(Str text, Span span) {
  TokenTree t = TokenTree::borrowed_literal(text, span);
  if (text[0] != '"') return t;
  for (char c : text.substr(1, text.size() - 2)) {
    if (c < ' ' || c > '~' || c == '\\' || c == '\'') return t;
  }
  t.text = text.substr(1, text.size() - 2);
  t.make = LiteralMake::String;
  return t;
}

// The trees of the groups still open, all in one buffer, each group's from
// where it opened: a closing group then takes exactly its own trees, so
// each group is allocated once, at its size.
class OpenGroups {
 public:
  explicit OpenGroups(TokenStream& out) : out_(out.trees()) {}

  Vec<TokenTree>& level() { return depth_ == 0 ? out_ : trees_; }

  void open(Delimiter d, size_t hint) {
    if (trees_.capacity() == 0) trees_.reserve(hint);
    stack_[depth_++] = {d, trees_.size()};
  }

  void close(Span span) {
    Open open = stack_[--depth_];
    auto first = trees_.begin() + static_cast<std::ptrdiff_t>(open.start);
    Vec<TokenTree> inner(moving(first), moving(trees_.end()));
    trees_.erase(first, trees_.end());
    level().push_back(TokenTree::group(open.delimiter, TokenStream(vireo::move(inner)), span));
  }

 private:
  struct Open {
    Delimiter delimiter;
    size_t start;
  };
  Vec<TokenTree>& out_;
  Vec<TokenTree> trees_;
  // The check bounds the depth. Left unset: a slot is written before it is
  // read, and clearing all 64 took some hundred instructions a template.
  Open stack_[template_text::max_depth];
  size_t depth_ = 0;
};

// Grows `level` for `more` trees, geometrically, as push_back would.
void reserve_more(TokenStream& level, size_t more) {
  Vec<TokenTree>& trees = level.trees();
  size_t want = trees.size() + more;
  if (want > trees.capacity())
    trees.reserve(want > 2 * trees.capacity() ? want : 2 * trees.capacity());
}

// Expands a checked template in one pass; texts stay views into the
// template's static storage.
void expand(Template text, Span span, std::initializer_list<QuoteArg> args, TokenStream& out) {
  Str t = text.text();
  size_t arg_trees = 0;
  for (const QuoteArg& a : args) arg_trees += static_cast<size_t>(a.last - a.first);
  reserve_more(out, text.shape().top_level + arg_trees);
  OpenGroups groups(out);
  for (size_t i = 0; i < t.size();) {
    Scan s = scan(t, i);
    Vec<TokenTree>& level = groups.level();
    switch (s.piece) {
      case Piece::Space:
        break;
      case Piece::Argument: {
        const QuoteArg& arg = find_arg(args, argument_name(t, i, s.end));
        level.insert(level.end(), arg.first, arg.last);
        break;
      }
      case Piece::Punct: {
        bool joint = s.end < t.size() && template_text::is_punct(t[s.end]) &&
                     !template_text::is_argument(t, s.end);
        level.push_back(TokenTree::punct(t[i], joint ? Spacing::Joint : Spacing::Alone, span));
        break;
      }
      case Piece::Ident:
        level.push_back(TokenTree::borrowed_ident(t.substr(i, s.end - i), span));
        break;
      case Piece::Literal:
        level.push_back(template_literal(t.substr(i, s.end - i), span));
        break;
      case Piece::Open:
        groups.open(opened_by(t[i]), text.shape().trees + arg_trees);
        break;
      case Piece::Close:
        groups.close(span);
        break;
    }
    i = s.end;
  }
}

}  // namespace

Quote& Quote::ident(Str name) { return append(TokenTree::ident(name, span_)); }

Quote& Quote::punct(Str op) {
  for (size_t i = 0; i < op.size(); ++i) {
    Spacing s = i + 1 < op.size() ? Spacing::Joint : Spacing::Alone;
    out_.push(TokenTree::punct(op[i], s, span_));
  }
  return *this;
}

Quote& Quote::code(Template text, std::initializer_list<QuoteArg> args) {
  expand(text, span_, args, out_);
  return *this;
}

}  // namespace vireo
