// Table drivers for the syntax readers' tests: inputs that must read whole
// and print back token for token, inputs of which a reader must take only
// the start, and inputs that must fail with a message at a position.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "host/quote/quote.hpp"
#include "host/syntax/cursor.hpp"
#include "standalone/standalone_host.hpp"

namespace vireo::testing_support {

// Reads each source whole with `read` and compares the printed tokens with
// the input's, spans and spacing included.
template <class Sources, class Read>
void expect_round_trips(const Sources& sources, Read read) {
  standalone::Host host;
  for (const char* source : sources) {
    TokenStream input = host.stream(source);
    auto result = read_all(input, read);
    if (!result.ok()) {
      ADD_FAILURE() << source << ": " << result.error().message << " at "
                    << host.where(result.error().start);
      continue;
    }
    TokenStream printed;
    to_tokens(printed, *result);
    EXPECT_EQ(host.dump(printed), host.dump(input)) << source;
  }
}

struct StopCase {
  const char* input;
  const char* taken;  // the trees the reader took, as to_text prints them
};

// Reads the start of each input with `read`, which must stop where the
// case says: the trees before the cursor are the ones it took.
template <class Cases, class Read>
void expect_stops(const Cases& cases, Read read) {
  standalone::Host host;
  for (const StopCase& tc : cases) {
    TokenStream input = host.stream(tc.input);
    Cursor c = Cursor::over(input);
    auto result = read(c);
    if (!result.ok()) {
      ADD_FAILURE() << tc.input << ": " << result.error().message;
      continue;
    }
    TokenStream taken(Vec<TokenTree>(input.begin(), c.ptr));
    EXPECT_EQ(standalone::to_text(taken), tc.taken) << tc.input;
  }
}

struct FailCase {
  const char* input;
  const char* message;
  const char* where;          // the error's start, as Host::where gives it
  const char* end = nullptr;  // the error's end, when the case checks it
};

// Reads each input whole with `read`; each must fail with its message at
// its place. `origin` tags the places as Host::stream does ("a": arguments).
template <class Cases, class Read>
void expect_failures(const Cases& cases, Read read, std::string_view origin = "") {
  standalone::Host host;
  for (const FailCase& tc : cases) {
    TokenStream input = host.stream(tc.input, origin);
    auto result = read_all(input, read);
    if (result.ok()) {
      ADD_FAILURE() << tc.input << ": read without error";
      continue;
    }
    EXPECT_EQ(result.error().message, tc.message) << tc.input;
    EXPECT_EQ(host.where(result.error().start), tc.where) << tc.input;
    if (tc.end != nullptr) {
      EXPECT_EQ(host.where(result.error().end), tc.end) << tc.input;
    }
  }
}

// `open` n times, `middle`, `close` n times.
inline std::string nested(const std::string& open, const std::string& middle,
                          const std::string& close, int n) {
  std::string s;
  s.reserve((open.size() + close.size()) * n + middle.size());
  for (int i = 0; i < n; ++i) s += open;
  s += middle;
  for (int i = 0; i < n; ++i) s += close;
  return s;
}

// `trees` is `depth` groups, each the only tree of the one around it, around
// the one identifier `leaf`: what text split without recursion must give for
// `nested("(", leaf, ")", depth)`.
inline void expect_nested_chain(const TokenStream& trees, size_t depth, std::string_view leaf) {
  const TokenStream* level = &trees;
  for (size_t i = 0; i < depth; ++i) {
    ASSERT_EQ(level->size(), 1u) << "at depth " << i;
    level = &(*level)[0].stream();
  }
  ASSERT_EQ(level->size(), 1u);
  EXPECT_TRUE((*level)[0].is_ident(leaf));
}

// Reading `source` must end in the depth guard's error, not a crash.
template <class Read>
void expect_too_deep(const std::string& source, Read read) {
  standalone::Host host;
  TokenStream input = host.stream(source);
  auto result = read_all(input, read);
  ASSERT_FALSE(result.ok()) << source.substr(0, 40);
  EXPECT_NE(result.error().message.view().find("nested too deeply"), std::string_view::npos)
      << result.error().message;
}

}  // namespace vireo::testing_support
