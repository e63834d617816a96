// The quasi-quoting builder. Every template of emitted code is written with
// it, so output reads like the code it emits:
//
//   Quote q(start);
//   q.code("#crate::runtime::Builder::new_current_thread()", {{"crate", crate_path}});
//
// Tokens the builder writes carry its current span (`at` changes it);
// interpolated tokens keep their own.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "host/base/move.hpp"
#include "host/base/str.hpp"
#include "host/quote/quote_template.hpp"
#include "host/tokens/token.hpp"

namespace vireo {

inline void to_tokens(TokenStream& out, const TokenStream& tokens) { out.append(tokens); }
inline void to_tokens(TokenStream& out, const TokenTree& tree) { out.push(tree); }

// One `#name` argument of a template: a stream or one tree, viewed, not
// copied. The argument lives in the braced list of one `code` call, which
// ends before the caller's trees do, temporaries included. Only views, so
// that an argument costs its caller two stores: a node is written out into
// a stream first.
struct QuoteArg {
  Str name;
  const TokenTree* first;
  const TokenTree* last;

  QuoteArg(Str n, const TokenStream& value) : name(n), first(value.begin()), last(value.end()) {}
  QuoteArg(Str n, const TokenTree& tree) : name(n), first(&tree), last(&tree + 1) {}
};

class Quote {
 public:
  explicit Quote(Span span = Span::call_site()) : span_(span) {}

  Quote& at(Span span) {
    span_ = span;
    return *this;
  }
  Span span() const { return span_; }

  Quote& ident(Str name);
  // Punctuation, one token per character: `::`, `->` and `>>` come out as a
  // joint token followed by an alone one; `#`, `!`, `;` as one alone token.
  Quote& punct(Str op);
  // A group at the current span; `fill` writes its contents, starting at the
  // same span.
  template <class Fill>
  Quote& group(Delimiter d, Fill&& fill) {
    Quote inner(span_);
    fill(inner);
    return append(TokenTree::group(d, vireo::move(inner.out_), span_));
  }
  Quote& group(Delimiter d, TokenStream inner) {
    return append(TokenTree::group(d, vireo::move(inner), span_));
  }

  Quote& append(const TokenTree& tree) {
    out_.push(tree);
    return *this;
  }
  Quote& append(TokenTree&& tree) {
    out_.push(vireo::move(tree));
    return *this;
  }
  template <class T>
  Quote& append(const T& node) {
    to_tokens(out_, node);
    return *this;
  }
  Quote& append(TokenStream&& tokens) {
    out_.append(vireo::move(tokens));
    return *this;
  }

  // Appends each item with `write(Quote&, item)`, `sep` between them.
  template <class Range, class Write>
  Quote& separated(const Range& items, Str sep, Write&& write) {
    bool first = true;
    for (const auto& item : items) {
      if (!first && !sep.empty()) punct(sep);
      first = false;
      write(*this, item);
    }
    return *this;
  }

  // Appends a fixed piece of source text, its tokens at the current span.
  // `#name` stands for the argument of that name; `#[`, `#!` and every other
  // token are literal, every brace a group. A punct is joint when
  // punctuation follows it at once, as the compiler's lexer makes it, so
  // `::` and `>>` come out joint then alone and `< &` needs its space.
  Quote& code(Template text, std::initializer_list<QuoteArg> args = {});

  TokenStream take() && { return vireo::move(out_); }
  const TokenStream& stream() const { return out_; }

 private:
  Span span_;
  TokenStream out_;
};

}  // namespace vireo
