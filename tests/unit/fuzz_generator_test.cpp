// The fuzzers' tree generator makes each form that a compiler or a macro can
// hand the entries: a form it never makes is a path no fuzzer explores.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fuzz/token_gen.hpp"
#include "host/base/arena.hpp"

namespace vireo {
namespace {

// Borrows the tree's text without copying it, so the view must not outlive that text.
std::string_view text(const TokenTree& t) { return {t.text.data(), t.text.size()}; }
// Both helpers accept null, which note_level passes for a neighbour beyond the end of the level.
bool is_ident(const TokenTree* t, std::string_view name) { return t && t->is_ident(name); }
bool is_punct(const TokenTree* t, char ch) { return t && t->is_punct(ch); }

// The forms one level of trees shows, looking at each tree and the two after.
void note_level(const TokenStream& s, bool braced, std::set<std::string>& seen) {
  // A nested group counts as one tree here, and braced is true for the contents of any brace
  // group, not just a function's.
  if (braced && s.size() > 121) seen.insert("a body of more than 121 trees");
  for (size_t i = 0; i < s.size(); ++i) {
    const TokenTree& t = s[i];
    const TokenTree* next = i + 1 < s.size() ? &s[i + 1] : nullptr;
    const TokenTree* after = i + 2 < s.size() ? &s[i + 2] : nullptr;
    if (t.is_punct()) {
      bool joint = t.spacing == Spacing::Joint;
      // The quote is left out because a lifetime such as `'a` is itself a joint quote followed by
      // an identifier, which would make this form trivial to meet.
      if (joint && t.ch != '\'' && next && !next->is_punct()) {
        seen.insert("a joint punct before a non-punct");
      }
      if (std::string_view("*/%^~").find(t.ch) != std::string_view::npos) {
        seen.insert(std::string("the operator ") + t.ch);
      }
      // Spacing matters: `%=` counts, while `% =` with a gap is two separate operators.
      if (joint && std::string_view("*/%^&|-").find(t.ch) != std::string_view::npos &&
          is_punct(next, '=')) {
        seen.insert("a compound assignment");
      }
      if (t.ch == '<' && is_punct(next, '\'')) seen.insert("a lifetime generic");
      if (t.ch == '&' && is_ident(next, "mut") && is_ident(after, "self")) seen.insert("&mut self");
      if (t.ch == '.' && is_ident(next, "await")) seen.insert(".await");
      // Also matches a closure without parameters, since `||` arrives as two puncts and the first
      // is enough.
      if (t.ch == '=' && is_punct(next, '|')) seen.insert("a closure");
    } else if (t.is_ident()) {
      static const std::set<std::string_view> keywords = {"match", "loop", "impl", "dyn", "move"};
      if (keywords.count(text(t))) seen.insert("another keyword");
      for (char c : text(t)) {
        // In UTF-8 each byte of a non-ASCII character is 0x80 or above. The cast is needed because
        // a signed char would be negative there and fail the comparison.
        if (static_cast<unsigned char>(c) >= 0x80) seen.insert("a non-ASCII identifier");
      }
      if (t.is_ident("where") && (is_punct(next, '\'') || is_ident(next, "T"))) {
        seen.insert("a where clause");
      }
      // Only the directly enclosing group decides braced, so a `return` inside parentheses within
      // a body is not counted.
      if (braced && t.is_ident("return")) seen.insert("return in a body");
      if (t.is_ident("core_threads")) seen.insert("core_threads");
      if (t.is_ident("multi_thread") || t.is_ident("current_thread")) {
        seen.insert("a flavour name as a key");
      }
      if (t.is_ident("runtime") && is_punct(next, ':')) seen.insert("a key with ::");
    } else if (t.is_literal()) {
      std::string_view l = text(t);
      for (std::string_view suffix : {"i128", "u16", "u64", "f32", "isize", "foo"}) {
        // The size test must come first: for `9` and the suffix `i128` the subtraction would wrap
        // around and substr would throw. `7u16` passes, being longer than its suffix and starting
        // with a digit.
        if (l.size() > suffix.size() && l.substr(l.size() - suffix.size()) == suffix &&
            l[0] >= '0' && l[0] <= '9') {
          seen.insert("a literal suffix");
        }
      }
      if (l.starts_with("r#") || l.starts_with("br#") || l.starts_with("cr#")) {
        seen.insert("a raw string with hashes");
      }
      // A literal's text keeps its quotes, so they are part of the comparison.
      if (l == "\"basic_scheduler\"" || l == "\"threaded_scheduler\"") {
        seen.insert("a retired flavour value");
      }
    }
  }
}

// Walks the stream and its nested groups with a worklist instead of recursion, so deep trees cost
// no call stack. The list holds pointers into the caller's trees, which must stay alive during the
// walk. Span counts start afresh on each call, so a span shared between the arguments and the item
// is not noticed.
void note(const TokenStream& stream, std::set<std::string>& seen) {
  std::unordered_map<uint32_t, int> spans;
  std::vector<std::pair<const TokenStream*, bool>> pending{{&stream, false}};
  while (!pending.empty()) {
    // Copies the entry, since pop_back would leave a reference to it dangling.
    auto [s, braced] = pending.back();
    pending.pop_back();
    note_level(*s, braced, seen);
    for (const TokenTree& t : *s) {
      if (t.span == Span::call_site()) seen.insert("the call-site span");
      // The count equals 2 just once per span, at its second tree. The call-site span is excluded
      // because it is common to unrelated trees and has its own form above.
      if (++spans[t.span.id] == 2 && t.span != Span::call_site()) seen.insert("a shared span");
      if (t.is_group()) pending.emplace_back(&t.stream(), t.delimiter == Delimiter::Brace);
    }
  }
}

TEST(FuzzGenerator, MakesEveryForm) {
  // Collects over the whole run, so a form passes if a single input makes it. The strings are
  // owned copies and outlast each input's arena.
  std::set<std::string> seen;
  // A fixed start makes the inputs the same on each run, so a missing form can be reproduced.
  uint64_t state = 0x9e3779b97f4a7c15;
  for (int input = 0; input < 3000; ++input) {
    // Declared before the generator and the item, so it is destroyed after them.
    ScratchArena arena;
    std::vector<uint8_t> bytes(512);
    for (uint8_t& b : bytes) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      // Takes the top byte because the low bits of such a generator repeat quickly: with an odd
      // multiplier and an odd increment, the lowest bit simply alternates.
      b = static_cast<uint8_t>(state >> 56);
    }
    fuzz::TreeGen gen(bytes.data(), bytes.size());
    note(gen.args(), seen);
    TokenStream item = gen.item();
    if (item.size() == 1 && item[0].is_group(Delimiter::None)) {
      seen.insert("an item in one invisible group");
    }
    note(item, seen);
  }
  // These must match the inserted strings letter for letter, including the operator names put
  // together in note_level; a misspelt entry would be reported as never made.
  const char* forms[] = {
      "the call-site span",
      "a shared span",
      "a joint punct before a non-punct",
      "the operator *",
      "the operator /",
      "the operator %",
      "the operator ^",
      "the operator ~",
      "a compound assignment",
      "another keyword",
      "a non-ASCII identifier",
      "a literal suffix",
      "a raw string with hashes",
      "a where clause",
      "a lifetime generic",
      "&mut self",
      ".await",
      "a closure",
      "return in a body",
      "an item in one invisible group",
      "a body of more than 121 trees",
      "core_threads",
      "a flavour name as a key",
      "a retired flavour value",
      "a key with ::",
  };
  for (const char* form : forms) EXPECT_TRUE(seen.count(form)) << "never made: " << form;
}

}  // namespace
}  // namespace vireo
