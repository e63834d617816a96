#include "tools/expand/printer.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/tokens/tree_walk.hpp"
#include "tools/expand/line_width.hpp"
#include "tools/expand/spacing.hpp"

namespace vireo::expand {
namespace {

constexpr size_t max_indent = 32;

// A brace group reads as a block when it holds statements or blocks of its
// own; `{ panic!("...") }` and `async {}` stay on their line.
bool is_block(const TokenTree& t) {
  if (!t.is_group(Delimiter::Brace)) return false;
  for (const TokenTree& inner : t.stream()) {
    if (inner.is_punct(';') || inner.is_group(Delimiter::Brace)) return true;
  }
  return false;
}

// After a block the line goes on when what follows belongs to the same
// statement: `};`, `} else {`, `}.await`; not before a `select!` branch
// `else => ...`.
bool continues_line(const TokenTree* next, const TokenTree* after_next) {
  if (next == nullptr) return false;
  if (next->is_ident("else")) return after_next == nullptr || !after_next->is_punct('=');
  if (next->is_ident("as")) return true;
  return next->is_punct(';') || next->is_punct(',') || next->is_punct('.') || next->is_punct('?') ||
         next->is_punct('=');
}

class Printer {
 public:
  Printer(bool lines, const DocOrigin& from_comment) : lines_(lines), from_comment_(from_comment) {}
  std::string run(const TokenStream& tokens);
  // The walk over the trees (host/tokens/tree_walk.hpp).
  WalkStep tree(const TokenTree& t, WalkLevel& walk, size_t depth);
  void leave(const TokenTree& group, WalkLevel& walk);

 private:
  struct Level {
    const TokenStream* trees;
    size_t next;
    const TokenTree* group;  // null at the top
    bool block;
    bool attribute;       // the brackets of an attribute that began a line
    size_t angles = 0;    // generic `<` opened at this level and not yet closed
    bool list = false;    // an attribute's arguments, one a line
    bool chain = false;   // the statement breaks before each `.` after a `)`
    bool params = false;  // inside a closure's `|...|`
  };

  void token(const TokenTree& t, const TokenTree* next);
  void open(const TokenTree& t, bool attribute);
  void close(const Level& done);
  enum class Angle { None, Open, Close };
  void separate(const TokenTree& t, const TokenTree* next, Angle angle, bool closes_params);
  Angle angle(const TokenTree& t);
  bool comment(const Level& level);
  void measure(const TokenTree& t);
  void newline();
  void indent();
  bool in_block() const { return lines_ && stack_.back().block; }

  bool lines_;
  DocOrigin from_comment_;
  std::string out_;
  std::vector<Level> stack_;
  Printed prev_;
  size_t indent_ = 0;
  bool line_start_ = true;
  bool attribute_pending_ = false;
  bool list_pending_ = false;  // the attribute at hand is too wide for its line
};

// A doc attribute written as a comment, printed as one: the line ends after
// it, whatever the level.
bool Printer::comment(const Level& level) {
  size_t i = level.next - 1;
  const TokenTree& t = (*level.trees)[i];
  if (!lines_ || !from_comment_ || !t.is_punct('#') || !from_comment_(t)) return false;
  std::optional<DocComment> doc = doc_comment_at(*level.trees, i);
  if (!doc) return false;
  if (line_start_) {
    indent();
  } else if (out_.back() != ' ') {
    out_ += ' ';
  }
  line_start_ = false;
  out_ += doc->text;
  out_ += '\n';
  line_start_ = true;
  prev_ = Printed{};
  stack_.back().next += doc->trees - 1;
  return true;
}

void Printer::newline() {
  // A joint punct must touch the next one: `;;` stays on its line.
  if (line_start_ || (prev_.kind == Printed::Kind::Punct && prev_.spacing == Spacing::Joint)) {
    return;
  }
  out_ += '\n';
  line_start_ = true;
  prev_ = Printed{};
}

// At the start of a line in a block: whether the statement (or attribute)
// that begins here fits, else how it breaks.
void Printer::measure(const TokenTree& t) {
  Level& level = stack_.back();
  size_t i = level.next - 1;
  size_t used = 4 * std::min<size_t>(indent_, max_indent);
  size_t room = used < line_columns ? line_columns - used : 0;
  if (t.is_punct('#')) {
    size_t trees = i + 1 < level.trees->size() && (*level.trees)[i + 1].is_punct('!') ? 3 : 2;
    list_pending_ = wider_than(*level.trees, i, trees, room);
  } else {
    level.chain = wider_than(*level.trees, i, level.trees->size() - i, room);
  }
}

// Past a few dozen levels more indentation helps nobody, and a body nested
// 100,000 deep would print gigabytes of it.
void Printer::indent() { out_.append(4 * std::min<size_t>(indent_, max_indent), ' '); }

void Printer::separate(const TokenTree& t, const TokenTree* next, Angle angle, bool closes_params) {
  bool touches = (angle != Angle::None || closes_params) && glues_to_angle(prev_);
  if (line_start_) {
    indent();
    line_start_ = false;
  } else if (!touches && !glued(prev_, t, next)) {
    out_ += ' ';
  }
}

// `Result<(), E>` and `Vec::<u8>` rather than `Result < (), E >`: counts the
// generic brackets open at this level, so a comparison keeps its spaces.
Printer::Angle Printer::angle(const TokenTree& t) {
  Level& level = stack_.back();
  if (t.is_punct(';')) level.angles = 0;
  if (t.is_punct('<') && opens_generics(prev_)) {
    ++level.angles;
    return Angle::Open;
  }
  if (t.is_punct('>') && level.angles > 0 && !is_arrow_tip(prev_)) {
    --level.angles;
    return Angle::Close;
  }
  return Angle::None;
}

void Printer::open(const TokenTree& t, bool attribute) {
  const TokenStream& inner = t.stream();
  bool block = lines_ && is_block(t);
  bool list = list_pending_ && stack_.back().attribute && t.is_group(Delimiter::Parenthesis) &&
              !inner.empty();
  if (list) list_pending_ = false;
  out_ += open_char(t.delimiter);
  prev_ = Printed{};
  prev_.kind = Printed::Kind::Open;
  if (block || list) {
    newline();
    ++indent_;
  } else if (t.delimiter == Delimiter::Brace && !inner.empty()) {
    out_ += ' ';
  }
  stack_.push_back(Level{&inner, 0, &t, block, attribute});
  stack_.back().list = list;
}

void Printer::close(const Level& done) {
  Delimiter d = done.group->delimiter;
  if (d == Delimiter::None) return;
  if (done.block || done.list) {
    --indent_;
    newline();
    indent();
    line_start_ = false;
  } else if (d == Delimiter::Brace && !done.trees->empty()) {
    out_ += ' ';
  }
  out_ += close_char(d);
  prev_ = Printed::of(*done.group);
}

void Printer::token(const TokenTree& t, const TokenTree* next) {
  if (t.is_group(Delimiter::None)) {  // invisible: its contents only
    stack_.push_back(Level{&t.stream(), 0, &t, false, false});
    return;
  }
  bool starts_line = line_start_;
  if (starts_line && in_block()) measure(t);
  // A long chain goes on below its start, one call a line.
  if (stack_.back().chain && t.is_punct('.') && prev_.kind == Printed::Kind::Close &&
      prev_.delimiter == Delimiter::Parenthesis) {
    out_ += '\n';
    out_.append(4 * std::min<size_t>(indent_ + 1, max_indent), ' ');
    prev_ = Printed{};
  }
  Angle angle_kind = line_start_ ? Angle::None : angle(t);
  Level& level = stack_.back();
  bool closes_params = level.params && t.is_punct('|');
  bool opens_params =
      !level.params && opens_closure(prev_, t) && next != nullptr && !next->is_punct('|');
  if (closes_params || opens_params) level.params = opens_params;
  separate(t, next, angle_kind, closes_params);
  if (t.is_group()) {
    open(t, attribute_pending_ && t.delimiter == Delimiter::Bracket);
    attribute_pending_ = false;
    return;
  }
  // `#[...]` or `#![...]` that begins a line in a block has a line of its own.
  bool hash = in_block() && starts_line && t.is_punct('#');
  attribute_pending_ = hash || (attribute_pending_ && t.is_punct('!'));
  // `Vec<u8>`, and `pending::<()>()`: the call touches the closing bracket.
  bool glue_next =
      glues_after(prev_, t, next) || angle_kind == Angle::Open ||
      (angle_kind == Angle::Close && next != nullptr && next->is_group(Delimiter::Parenthesis));
  if (t.is_punct()) {
    out_ += t.ch;
  } else {
    out_ += t.text;
  }
  prev_ = Printed::of(t);
  prev_.glues_after = glue_next;
  if (in_block() && t.is_punct(';')) {
    stack_.back().chain = false;
    newline();
  }
  // One attribute argument a line; in a block, one arm, field or macro
  // branch (`select! { a = f => {}, b = g => {} }`) a line.
  Level& at = stack_.back();
  if (t.is_punct(',') && (at.list || (in_block() && !at.params && at.angles == 0))) newline();
}

WalkStep Printer::tree(const TokenTree& t, WalkLevel& walk, size_t) {
  Level& level = stack_.back();
  level.next = static_cast<size_t>(walk.next - level.trees->begin());
  if (comment(level)) {
    walk.next = level.trees->begin() + level.next;
    return WalkStep::Over;
  }
  size_t depth = stack_.size();
  token(t, walk.next < walk.end ? walk.next : nullptr);
  return stack_.size() > depth ? WalkStep::Into : WalkStep::Over;
}

void Printer::leave(const TokenTree&, WalkLevel& walk) {
  Level done = stack_.back();
  stack_.pop_back();
  close(done);
  if (!in_block()) return;
  const TokenTree* after = walk.next < walk.end ? walk.next : nullptr;
  const TokenTree* after_next = walk.end - walk.next > 1 ? walk.next + 1 : nullptr;
  if (done.attribute ||
      (done.group->is_group(Delimiter::Brace) && !continues_line(after, after_next))) {
    newline();
  }
}

std::string Printer::run(const TokenStream& tokens) {
  stack_.push_back(Level{&tokens, 0, nullptr, true, false});
  walk_trees<std::vector>(tokens, *this);
  while (!out_.empty() && out_.back() == '\n') out_.pop_back();
  return std::move(out_);
}

}  // namespace

std::string print_code(const TokenStream& tokens, const DocOrigin& from_comment) {
  return Printer(true, from_comment).run(tokens);
}

std::string print_inline(const TokenStream& tokens) {
  return Printer(false, DocOrigin()).run(tokens);
}

}  // namespace vireo::expand
