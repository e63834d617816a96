#include "host/syntax/expr.hpp"

#include <cstdint>

#include "host/base/vec.hpp"
#include "host/syntax/expr_forms.hpp"
#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"

namespace vireo {
namespace {

constexpr BinOp binops[] = {
#define VIREO_BINOP(spelling, prec) {spelling, Prec::prec},
#include "host/syntax/binop.def"
#undef VIREO_BINOP
};

// The first characters of the operators, as a set: most puncts that end an
// operand (`,`, `;`, `:`) start none, and are told so at once.
struct CharSet {
  uint64_t low = 0;   // 0 to 63
  uint64_t high = 0;  // 64 to 127
};

constexpr CharSet binop_starts() {
  CharSet set;
  for (const BinOp& op : binops) {
    unsigned ch = static_cast<unsigned char>(op.spelling[0]);
    if (ch < 64) {
      set.low |= uint64_t{1} << ch;
    } else {
      set.high |= uint64_t{1} << (ch - 64);
    }
  }
  return set;
}

constexpr CharSet starts = binop_starts();

bool starts_binop(char c) {
  unsigned ch = static_cast<unsigned char>(c);
  if (ch < 64) return (starts.low >> ch) & 1;
  return ch < 128 && ((starts.high >> (ch - 64)) & 1);
}

// Keywords that can open an operand.
constexpr Str operand_keywords[] = {
    "self", "Self",   "super", "crate", "true", "false",  "if",    "match",    "loop", "while",
    "for",  "unsafe", "async", "const", "move", "return", "break", "continue", "let"};

bool is_operand_keyword(Str word) {
  for (Str w : operand_keywords) {
    if (w == word) return true;
  }
  return false;
}

bool peek_operand_punct(const Cursor& c) {
  switch (c.ptr->ch) {
    case '-':
    case '!':
    case '*':
    case '&':
    case '|':
    case '<':
    case '#':
    case '\'':
      return true;
    case '.':
      return c.peek_punct("..");
    case ':':
      return c.peek_punct("::");
    default:
      return false;
  }
}

// a == b == c   a..b..c
// Pops the operators that bind at least as tightly as `op` (all but
// assignment associate to the left); the last one popped is the root of
// `op`'s left operand, and comparisons and ranges do not chain.
Result<Unit> push_operator(const Cursor& c, Vec<Prec>& pending, BinOp op) {
  Option<Prec> root;
  while (!pending.empty() &&
         (pending.back() > op.prec || (pending.back() == op.prec && op.prec != Prec::Assign))) {
    root = pending.back();
    pending.pop_back();
  }
  if (root == op.prec && op.prec == Prec::Compare) {
    return c.error(SyntaxMessage::chained_comparison);
  }
  if (root == op.prec && op.prec == Prec::Range) return c.error(SyntaxMessage::chained_range);
  pending.push_back(op.prec);
  return Unit{};
}

// - ! * & move |x| return .. then one operand, then `as` casts.
Result<Unit> read_unary(Cursor& c, Structs structs) {
  for (;;) {
    VIREO_TRY(Option<Operand> prefix, read_prefix(c, structs));
    if (!prefix) break;
    if (*prefix == Operand::None) return Unit{};  // `|x| -> u8 { x }` is whole
    if (*prefix == Operand::Optional && !peek_operand(c, structs)) return Unit{};
  }
  VIREO_CHECK(read_operand(c, structs));
  while (c.keyword("as")) VIREO_CHECK(read_type_extent(c, Plus::Forbidden));
  return Unit{};
}

}  // namespace

// Only a spelling that starts with the next punct is asked for whole.
Option<BinOp> peek_binop(const Cursor& c) {
  if (c.eof() || !c.ptr->is_punct() || !starts_binop(c.ptr->ch)) return none;
  if (c.peek_punct("=>")) return none;
  for (const BinOp& op : binops) {
    if (op.spelling[0] == c.ptr->ch && c.peek_punct(op.spelling)) return op;
  }
  return none;
}

bool peek_operand(const Cursor& c, Structs structs) {
  if (c.eof()) return false;
  const TokenTree& t = *c.ptr;
  switch (t.kind) {
    case TokenKind::Literal:
      return true;
    case TokenKind::Group:
      return !t.is_group(Delimiter::Brace) || structs == Structs::Allowed;
    case TokenKind::Ident:
      return t.text == "_" || !is_keyword(t.text) || is_operand_keyword(t.text);
    case TokenKind::Punct:
      return peek_operand_punct(c);
  }
  return false;
}

// Operands joined by binary operators. Precedence decides nothing about the
// extent, only which operator chains are errors, so a stack of pending
// precedences stands in for the tree and the reader stays flat: a 100,000
// operator chain costs no stack.
Result<Unit> read_expr_extent(Cursor& c, Structs structs) {
  Nesting nesting(c);
  if (nesting.too_deep()) return nesting.error();
  Vec<Prec> pending;
  for (;;) {
    VIREO_CHECK(read_unary(c, structs));
    for (;;) {
      Option<BinOp> op = peek_binop(c);
      if (!op) return Unit{};
      VIREO_CHECK(push_operator(c, pending, *op));
      c.ptr += op->spelling.size();
      // `a..` may end the range, or even the expression.
      if (op->prec != Prec::Range || peek_operand(c, structs)) break;
    }
  }
}

Result<Expr> read_expr(Cursor& c) {
  const TokenTree* start = c.ptr;
  VIREO_CHECK(read_expr_extent(c, Structs::Allowed));
  return Expr{tokens_since(start, c)};
}

void to_tokens(TokenStream& out, const Expr& expr) { out.append(expr.tokens); }

}  // namespace vireo
