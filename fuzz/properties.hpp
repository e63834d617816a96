// What every fuzz target checks of an expansion, beyond "no crash". A broken
// property prints what broke and aborts, so libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/base/arena.hpp"
#include "host/tokens/token.hpp"
#include "host/tokens/tree_walk.hpp"
#include "standalone/lex/lexeme.hpp"
#include "standalone/lex/lexer.hpp"
#include "standalone/standalone_host.hpp"
#include "standalone/string_literal.hpp"

namespace vireo::fuzz {

[[noreturn]] inline void broken(const char* property, const std::string& detail = "") {
  std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.c_str());
  std::abort();
}

// Visits every tree at every depth, through the one walk over nested trees:
// outputs nest as deep as inputs do.
template <class Visit>
void walk(const TokenStream& stream, Visit&& visit) {
  struct Each {
    Visit& visit;
    WalkStep tree(const TokenTree& t, WalkLevel&, size_t) {
      visit(t);
      return t.is_group() ? WalkStep::Into : WalkStep::Over;
    }
    void leave(const TokenTree&, WalkLevel&) {}
  } each{visit};
  walk_trees<std::vector>(stream, each);
}

// The span ids some input tree has, and the call site: a flag per id, as
// generated ids run from 1 up.
class SpanSet {
 public:
  explicit SpanSet(std::initializer_list<const TokenStream*> streams) : has_{true} {
    for (const TokenStream* s : streams) walk(*s, [&](const TokenTree& t) { add(t.span.id); });
  }
  bool has(uint32_t id) const { return id < has_.size() && has_[id]; }

 private:
  void add(uint32_t id) {
    if (id >= has_.size()) has_.resize(size_t{id} + 1);
    has_[id] = true;
  }
  std::vector<bool> has_;
};

// Every span of the output is the call site or a span some input token had.
inline void check_spans_from(const TokenStream& out, const SpanSet& allowed) {
  walk(out, [&](const TokenTree& t) {
    if (!allowed.has(t.span.id))
      broken("output span not from the input", std::to_string(t.span.id));
  });
}

inline void check_call_site_only(const TokenStream& out) {
  walk(out, [&](const TokenTree& t) {
    if (t.span != Span::call_site()) broken("span other than the call site");
  });
}

inline bool same_tree(const TokenTree& a, const TokenTree& b) {
  return a.kind == b.kind && a.span == b.span && a.text == b.text && a.ch == b.ch &&
         (!a.is_punct() || a.spacing == b.spacing) && (!a.is_group() || a.delimiter == b.delimiter);
}

// Token for token, spans and spacing included, at every depth.
inline bool same_tokens(const TokenStream& a, const TokenStream& b) {
  std::vector<std::pair<const TokenStream*, const TokenStream*>> pending{{&a, &b}};
  while (!pending.empty()) {
    auto [x, y] = pending.back();
    pending.pop_back();
    if (x->size() != y->size()) return false;
    for (size_t i = 0; i < x->size(); ++i) {
      if (!same_tree((*x)[i], (*y)[i])) return false;
      if ((*x)[i].is_group()) pending.emplace_back(&(*x)[i].stream(), &(*y)[i].stream());
    }
  }
  return true;
}

inline void check_same(const standalone::Expanded& a, const standalone::Expanded& b) {
  if (a.failed != b.failed || a.message != b.message || !same_tokens(a.tokens, b.tokens)) {
    broken("the same input gave two outputs", a.message + " / " + b.message);
  }
}

// A stream as the flat token sequence a reader of its printed text sees:
// invisible groups dissolve into their contents (leaving marks that only
// the spacing rule reads), spans are dropped.
struct Flat {
  enum Kind : uint8_t { Open, Close, Ident, Punct, Literal, InvisibleOpen, InvisibleClose };
  Kind kind;
  Delimiter delimiter = Delimiter::None;
  char ch = 0;
  bool joint = false;
  std::string_view text;
};

// `made` keeps the texts of strings the core made, which `Flat` views.
inline std::vector<Flat> flatten(const TokenStream& stream, std::deque<std::string>& made) {
  struct Flatten {
    std::vector<Flat>& out;
    std::deque<std::string>& made;

    WalkStep tree(const TokenTree& t, WalkLevel&, size_t) {
      if (t.is_group()) {
        bool invisible = t.delimiter == Delimiter::None;
        out.push_back(
            {.kind = invisible ? Flat::InvisibleOpen : Flat::Open, .delimiter = t.delimiter});
        return WalkStep::Into;
      }
      if (t.is_punct()) {
        out.push_back({.kind = Flat::Punct, .ch = t.ch, .joint = t.spacing == Spacing::Joint});
      } else if (t.is_literal() && t.make == LiteralMake::String) {
        out.push_back(
            {.kind = Flat::Literal, .text = made.emplace_back(standalone::source_text(t))});
      } else {
        out.push_back({.kind = t.is_ident() ? Flat::Ident : Flat::Literal,
                       .text = std::string_view(t.text.data(), t.text.size())});
      }
      return WalkStep::Over;
    }
    void leave(const TokenTree& group, WalkLevel&) {
      bool invisible = group.delimiter == Delimiter::None;
      out.push_back(
          {.kind = invisible ? Flat::InvisibleClose : Flat::Close, .delimiter = group.delimiter});
    }
  };
  std::vector<Flat> out;
  Flatten flatten{out, made};
  walk_trees<std::vector>(stream, flatten);
  return out;
}

// Printed text glues a joint punct to what comes next, which joins it only
// when that is a punct too, with no group's end between (`'` of a lifetime
// is joint to its name). So a joint punct before a non-punct, as macros and
// the compiler may make, reads back alone.
inline bool reads_joint(const std::vector<Flat>& flat, size_t i) {
  if (!flat[i].joint) return false;
  if (flat[i].ch == '\'') return true;
  size_t j = i + 1;
  while (j < flat.size() && flat[j].kind == Flat::InvisibleOpen) ++j;
  return j < flat.size() && flat[j].kind == Flat::Punct;
}

inline bool same_as_lexed(const Flat& f, bool joint, const Lexeme& l) {
  switch (f.kind) {
    case Flat::Open:
    case Flat::Close:
      return l.kind == (f.kind == Flat::Open ? LexemeKind::Open : LexemeKind::Close) &&
             l.delimiter == f.delimiter;
    case Flat::Punct:
      return l.kind == LexemeKind::Punct && l.ch == f.ch && (l.spacing == Spacing::Joint) == joint;
    case Flat::Ident:
    case Flat::Literal:
      return l.kind == (f.kind == Flat::Ident ? LexemeKind::Ident : LexemeKind::Literal) &&
             std::string_view(l.text.data(), l.text.size()) == f.text;
    default:
      return false;
  }
}

// The printed output lexes again into the same tokens, in one pass of the
// lexer and without building trees.
inline void check_relexes(const TokenStream& out) {
  std::string text = standalone::to_text(out);
  LexResult lexed = lex(text);
  if (!lexed.ok()) {
    broken("output does not re-lex", text + "\n" + std::string(lexed.error().message.view()));
  }
  const Vec<Lexeme>& again = lexed.value().lexemes;
  std::deque<std::string> made;
  std::vector<Flat> flat = flatten(out, made);
  size_t n = 0;
  for (size_t i = 0; i < flat.size(); ++i) {
    if (flat[i].kind == Flat::InvisibleOpen || flat[i].kind == Flat::InvisibleClose) continue;
    if (n == again.size() || !same_as_lexed(flat[i], reads_joint(flat, i), again[n])) {
      broken("output re-lexes to other tokens",
             text + "\nat token " + std::to_string(n) + "\n" +
                 standalone::to_text(standalone::lex_plain(text)));
    }
    ++n;
  }
  if (n != again.size()) broken("output re-lexes to more tokens", text);
}

// `compile_error` `!` at the top level: where the drivers put their error.
inline size_t top_level_compile_errors(const TokenStream& s) {
  size_t n = 0;
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i].is_ident("compile_error") && s[i + 1].is_punct('!')) ++n;
  }
  return n;
}

inline void check_at_most_one_error(const TokenStream& out, const TokenStream& item) {
  if (top_level_compile_errors(item) == 0 && top_level_compile_errors(out) > 1) {
    broken("more than one compile_error! in one expansion", standalone::to_text(out));
  }
}

}  // namespace vireo::fuzz
