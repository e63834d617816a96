// One fuzz iteration of a macro entry, through the same C ABI the compiler
// uses. An input is either source text or, when its first byte is 0xff (never
// the start of UTF-8 text), bytes for the tree generator:
//
//   text:  args 0x00 item     (no 0x00: the whole input is the item)
//   trees: 0xff bytes...
//
// Each expansion runs twice and must give the same answer;
// the output must re-lex, carry only input or call-site spans, and pass the
// target's own checks.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "fuzz/properties.hpp"
#include "fuzz/token_gen.hpp"
#include "host/boundary/abi.h"
#include "standalone/lex/lexer.hpp"
#include "standalone/standalone_host.hpp"
#include "standalone/tree_host.hpp"

namespace vireo::fuzz {

struct Checks {
  bool one_error = false;       // main/test: at most one compile_error!
  bool call_site_only = false;  // the fixed-error entries
  bool idempotent = false;      // the output, expanded again, is itself
  bool never_fails = false;     // main/test: errors are tokens, never a failed expansion
  std::function<void(const standalone::Expanded&)> extra;
};

struct Input {
  bool trees = false;
  std::string_view args;
  std::string_view item;
  Bytes bytes{nullptr, 0};
};

inline Input split_input(const uint8_t* data, size_t size) {
  Input in;
  if (size > 0 && data[0] == 0xff) {
    in.trees = true;
    in.bytes = Bytes(data + 1, size - 1);
    return in;
  }
  std::string_view all(reinterpret_cast<const char*>(data), size);
  size_t nul = all.find('\0');
  in.item = nul == std::string_view::npos ? all : all.substr(nul + 1);
  if (nul != std::string_view::npos) in.args = all.substr(0, nul);
  return in;
}

// "L:C" of every lexeme, as the standalone host's `where` names them.
inline void add_positions(std::unordered_set<std::string>& out, std::string_view source,
                          std::string_view origin) {
  LexResult lexed = lex(source);
  for (const Lexeme& l : lexed.value().lexemes) {
    out.insert(std::string(origin) + std::to_string(l.line) + ":" + std::to_string(l.column));
  }
}

inline bool lexes(std::string_view source) { return lex(source).ok(); }

inline void check_output(const standalone::Expanded& out, const TokenStream& item,
                         const Checks& checks) {
  if (out.failed) {
    // Ops the host refuses fail the expansion too: the entries that answer
    // every input with tokens must not.
    if (checks.never_fails) broken("the expansion failed", out.message);
    if (checks.extra) checks.extra(out);
    return;
  }
  check_relexes(out.tokens);
  if (checks.one_error) check_at_most_one_error(out.tokens, item);
  if (checks.call_site_only) check_call_site_only(out.tokens);
  if (checks.extra) checks.extra(out);
}

template <class Expand>
void check_again(const standalone::Expanded& out, const Checks& checks, Expand&& expand) {
  if (!checks.idempotent || out.failed) return;
  standalone::TreeHost again;
  if (!same_tokens(expand(again, out.tokens).tokens, out.tokens)) {
    broken("expanding the output again changed it", standalone::to_text(out.tokens));
  }
}

inline void check_text_spans(const standalone::Host& host, const TokenStream& out,
                             std::string_view args, std::string_view item) {
  std::unordered_set<std::string> known{"call_site"};
  add_positions(known, args, "a");
  add_positions(known, item, "");
  walk(out, [&](const TokenTree& t) {
    if (!known.count(host.where(t.span)))
      broken("output span not from the input", host.where(t.span));
  });
}

inline int fuzz_attribute(VireoAttributeEntry entry, const Checks& checks, const uint8_t* data,
                          size_t size) {
  ScratchArena arena;  // this input's values go with it
  Input in = split_input(data, size);
  auto again = [&](standalone::TreeHost& h, const TokenStream& s) {
    return h.expand_attribute(entry, TokenStream{}, s);
  };
  if (in.trees) {
    TreeGen gen(in.bytes);
    TokenStream args = gen.bytes().coin() ? gen.args() : gen.soup();
    TokenStream item = gen.bytes().pick(8) ? gen.item() : gen.soup();
    // Flattened once: the core keeps nothing from call to call, so a second
    // call on the same records must answer the same.
    standalone::TreeHost host;
    VireoInStream a = host.add(args);
    VireoInStream i = host.add(item);
    auto out = host.expand_attribute(entry, a, i);
    check_same(out, host.expand_attribute(entry, a, i));
    if (!out.failed) check_spans_from(out.tokens, SpanSet{&args, &item});
    check_output(out, item, checks);
    check_again(out, checks, again);
    return 0;
  }
  if (!lexes(in.args) || !lexes(in.item)) return -1;
  standalone::Host h1, h2;
  auto out = h1.expand_attribute(entry, in.args, in.item);
  auto twice = h2.expand_attribute(entry, in.args, in.item);
  if (out.failed != twice.failed || out.message != twice.message ||
      h1.dump(out.tokens) != h2.dump(twice.tokens)) {
    broken("the same input gave two outputs");
  }
  if (!out.failed) check_text_spans(h1, out.tokens, in.args, in.item);
  check_output(out, h1.stream(in.item), checks);
  check_again(out, checks, again);
  return 0;
}

inline int fuzz_function(VireoFunctionEntry entry, TokenStream (TreeGen::*generate)(),
                         const Checks& checks, const uint8_t* data, size_t size) {
  ScratchArena arena;  // this input's values go with it
  Input in = split_input(data, size);
  auto again = [&](standalone::TreeHost& h, const TokenStream& s) {
    return h.expand_function(entry, s);
  };
  if (in.trees) {
    TreeGen gen(in.bytes);
    TokenStream input = gen.bytes().pick(8) ? (gen.*generate)() : gen.soup();
    standalone::TreeHost host;
    VireoInStream in = host.add(input);
    auto out = host.expand_function(entry, in);
    check_same(out, host.expand_function(entry, in));
    if (!out.failed) check_spans_from(out.tokens, SpanSet{&input});
    check_output(out, input, checks);
    check_again(out, checks, again);
    return 0;
  }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!lexes(text)) return -1;
  standalone::Host h1, h2;
  auto out = h1.expand_function(entry, text);
  auto twice = h2.expand_function(entry, text);
  if (out.failed != twice.failed || out.message != twice.message ||
      h1.dump(out.tokens) != h2.dump(twice.tokens)) {
    broken("the same input gave two outputs");
  }
  if (!out.failed) check_text_spans(h1, out.tokens, "", text);
  check_output(out, TokenStream{}, checks);
  check_again(out, checks, again);
  return 0;
}

}  // namespace vireo::fuzz
