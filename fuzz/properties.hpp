// What every fuzz target checks of an expansion, beyond "no crash". A broken
// property prints what broke and aborts, so libFuzzer keeps the input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/base/arena.hpp"
#include "host/tokens/token.hpp"
#include "host/tokens/tree_walk.hpp"
#include "standalone/standalone_host.hpp"
#include "standalone/string_literal.hpp"

namespace vireo::fuzz {

[[noreturn]] inline void broken(const char* property, const std::string& detail = "") {
  std::fprintf(stderr, "property broken: %s\n%s\n", property, detail.c_str());
  std::abort();
}

// Visits every tree at every depth, with a worklist: outputs nest as deep as
// inputs do.
inline void walk(const TokenStream& stream, const std::function<void(const TokenTree&)>& visit) {
  std::vector<const TokenStream*> pending{&stream};
  while (!pending.empty()) {
    const TokenStream* s = pending.back();
    pending.pop_back();
    for (const TokenTree& t : *s) {
      visit(t);
      if (t.is_group()) pending.push_back(&t.stream());
    }
  }
}

inline std::unordered_set<uint32_t> span_ids(std::initializer_list<const TokenStream*> streams) {
  std::unordered_set<uint32_t> ids{Span::call_site().id};
  for (const TokenStream* s : streams) walk(*s, [&](const TokenTree& t) { ids.insert(t.span.id); });
  return ids;
}

// Every span of the output is the call site or a span some input token had.
inline void check_spans_from(const TokenStream& out, const std::unordered_set<uint32_t>& allowed) {
  walk(out, [&](const TokenTree& t) {
    if (!allowed.count(t.span.id))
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

// A stream as the flat token sequence a reader of its text would see:
// invisible groups dissolve into their contents, spans are dropped.
inline std::vector<std::string> shape(const TokenStream& stream) {
  struct Shape {
    std::vector<std::string> out;

    WalkStep tree(const TokenTree& t, WalkLevel&, size_t) {
      if (t.is_group()) {
        if (t.delimiter != Delimiter::None) out.emplace_back(1, open_char(t.delimiter));
        return WalkStep::Into;
      }
      if (t.is_punct()) {
        out.push_back(std::string(1, t.ch) + (t.spacing == Spacing::Joint ? " joint" : ""));
      } else {
        out.push_back((t.is_ident() ? "ident " : "literal ") + standalone::source_text(t));
      }
      return WalkStep::Over;
    }
    void leave(const TokenTree& group, WalkLevel&) {
      if (group.delimiter != Delimiter::None) out.emplace_back(1, close_char(group.delimiter));
    }
  } shape;
  walk_trees<std::vector>(stream, shape);
  return std::move(shape.out);
}

// The printed output lexes again into the same tokens.
inline void check_relexes(const TokenStream& out) {
  std::string text = standalone::to_text(out);
  TokenStream again;
  try {
    again = standalone::lex_plain(text);
  } catch (const std::exception& e) {
    broken("output does not re-lex", text + "\n" + e.what());
  }
  if (shape(again) != shape(out)) {
    broken("output re-lexes to other tokens", text + "\n" + standalone::to_text(again));
  }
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
