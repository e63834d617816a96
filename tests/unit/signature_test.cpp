#include "host/syntax/signature.hpp"

#include <gtest/gtest.h>

#include <string>

#include "host/standalone/standalone_host.hpp"

namespace vireo {
namespace {

using standalone::to_text;

// Signatures as real code writes them: each must read whole and print back
// token for token, spans and spacing included.
const char* const kRoundTrips[] = {
    "fn main()",
    "async fn main()",
    "const unsafe extern \"C\" fn f()",
    "extern fn f()",
    "async unsafe extern \"system\" fn f()",
    "fn r#main()",
    "fn f<'a, 'b: 'a, T: Clone + 'a, const N: usize>(x: &'a [T; N]) -> Option<&'a T> where T: Send",
    "fn f<T = u8, const B: bool = true>()",
    "fn f(&self)",
    "fn f(&mut self, x: u8)",
    "fn f(&'a mut self)",
    "fn f(mut self)",
    "fn f(self: Box<Self>)",
    "fn f(self: Pin< &mut Self>)",
    "fn f(mut self: Rc<Self>,)",
    "fn f<F>(f: F) where F: for<'a> Fn(&'a u8) -> &'a u8",
    "fn f(x: impl Iterator<Item = Box<dyn Fn() -> u8>>) -> impl Fn(u8) -> u8",
    "fn f(g: fn(u8) -> u8, a: [u8; 4], s: &[u8], t: (u8, (u16,)), u: ())",
    "fn f(x: <T as Trait>::X) -> <Vec<T> as IntoIterator>::Item",
    "fn f(p: *const u8, q: *mut *mut u8) -> !",
    "fn f((a, b): (u8, u8), Point { x, .. }: Point, [first, ..]: [u8; 2], _: u8)",
    "fn f(mut m: u8, ref r: u8, &x: &u8, S(a, b): S)",
    "fn f(self::Unit: self::Unit)",
    "fn f(x: Vec<Vec<u8>>,)",
    "fn f() -> Result<(), Box<dyn std::error::Error + Send + Sync + 'static>>",
    "async unsafe fn f<'a>(x: &'a mut dyn for<'b> FnMut(&'b str) -> &'b str)",
    "fn f(#[attr] &self, #[cfg(x)] #[allow(unused)] a: u8)",
    "fn f<T>() where T: Iterator, T::Item: Copy, for<'a> &'a T: Into<u8>",
    "unsafe extern \"C\" fn printf(fmt: *const u8, ...)",
    "unsafe extern \"C\" fn printf(fmt: *const u8, args: ...)",
};

TEST(Signature, RealWorldSignaturesPrintBackExactly) {
  standalone::Host host;
  for (const char* source : kRoundTrips) {
    TokenStream input = host.stream(source);
    Result<Signature> sig = parse_all(input, parse_signature);
    if (!sig.ok()) {
      ADD_FAILURE() << source << ": " << sig.error().message << " at "
                    << host.where(sig.error().start);
      continue;
    }
    TokenStream printed;
    to_tokens(printed, *sig);
    EXPECT_EQ(host.dump(printed), host.dump(input)) << source;
  }
}

TEST(Signature, HoldsItsParts) {
  standalone::Host host;
  TokenStream input =
      host.stream("const async unsafe extern \"C\" fn r#main<T>(&self, x: T) -> T where T: Copy");
  Result<Signature> sig = parse_all(input, parse_signature);
  ASSERT_TRUE(sig.ok()) << sig.error().message;
  EXPECT_TRUE(sig->const_token && sig->async_token && sig->unsafe_token);
  EXPECT_EQ(to_text(sig->abi), "extern \"C\"");
  EXPECT_EQ(host.where(sig->fn_token.span), "1:31");
  EXPECT_EQ(sig->ident.text, "r#main");
  EXPECT_EQ(to_text(sig->generics.params), "< T >");
  ASSERT_EQ(sig->params.size(), 2u);
  EXPECT_TRUE(sig->params[0].receiver);
  EXPECT_EQ(to_text(sig->params[0].tokens), "& self");
  EXPECT_FALSE(sig->params[1].receiver);
  EXPECT_EQ(to_text(sig->params[1].tokens), "x : T");
  EXPECT_FALSE(sig->variadic);
  ASSERT_TRUE(sig->output);
  EXPECT_EQ(to_text(sig->output->tokens), "T");
  EXPECT_EQ(to_text(sig->generics.where_clause), "where T : Copy");
}

TEST(Signature, VariadicIsNoParameter) {
  standalone::Host host;
  TokenStream input = host.stream("unsafe extern \"C\" fn f(a: u8, ...,)");
  Result<Signature> sig = parse_all(input, parse_signature);
  ASSERT_TRUE(sig.ok()) << sig.error().message;
  EXPECT_TRUE(sig->variadic);
  EXPECT_EQ(sig->params.size(), 1u);
  EXPECT_FALSE(sig->output);
}

TEST(Signature, ClearingAsyncDropsOnlyAsync) {
  standalone::Host host;
  TokenStream input = host.stream("pub const async unsafe fn f() -> u8");
  Cursor c = Cursor::over(input);
  c.next();
  Result<Signature> sig = parse_signature(c);
  ASSERT_TRUE(sig.ok()) << sig.error().message;
  sig->async_token.reset();
  TokenStream printed;
  to_tokens(printed, *sig);
  TokenStream expected = TokenStream({input[1]});
  for (size_t i = 3; i < input.size(); ++i) expected.push(input[i]);
  EXPECT_EQ(host.dump(printed), host.dump(expected));
}

struct FailCase {
  const char* input;
  const char* message;  // "" when only the position is checked
  const char* at;
};

class SignatureFailTest : public testing::TestWithParam<FailCase> {};

TEST_P(SignatureFailTest, ReportsWhereReadingStopped) {
  const FailCase& tc = GetParam();
  standalone::Host host;
  TokenStream input = host.stream(tc.input);
  Result<Signature> sig = parse_all(input, parse_signature);
  ASSERT_FALSE(sig.ok()) << tc.input;
  if (*tc.message) {
    EXPECT_EQ(sig.error().message, tc.message) << tc.input;
  }
  EXPECT_EQ(host.where(sig.error().start), tc.at) << tc.input;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SignatureFailTest,
    testing::Values(FailCase{"struct S;", "expected `fn`", "1:1"},
                    FailCase{"async f()", "expected `fn`", "1:7"},
                    FailCase{"fn", "unexpected end of input, expected identifier", "call_site"},
                    FailCase{"fn 1()", "expected identifier", "1:4"},
                    FailCase{"fn fn()", "expected identifier", "1:4"},
                    FailCase{"fn f", "unexpected end of input, expected parentheses", "call_site"},
                    FailCase{"fn f[]", "expected parentheses", "1:5"},
                    FailCase{"fn f(a: u8 b: u8)", "expected `,`", "1:12"},
                    FailCase{"fn f(a)", "unexpected end of input, expected `:`", "1:5"},
                    FailCase{"fn f(a: u8,,)", "", "1:12"}, FailCase{"fn f(#[a] )", "", "1:5"},
                    FailCase{"unsafe extern \"C\" fn f(..., a: u8)",
                             "the variadic `...` must be the last parameter", "1:24"},
                    FailCase{"fn f() ->", "", "call_site"},
                    FailCase{"fn f() -> u8 u8", "unexpected token", "1:14"}));

// A nesting depth that the reader's guard must stop, far below what would
// exhaust the stack and far above any real code.
std::string deep(const char* open, const char* inner, const char* close) {
  std::string s;
  for (int i = 0; i < 100000; ++i) s += open;
  s += inner;
  for (int i = 0; i < 100000; ++i) s += close;
  return s;
}

TEST(Signature, DeepNestingEndsInAnError) {
  const std::string cases[] = {
      "fn f(x: " + deep("(", "u8", ")") + ")",
      "fn f(x: " + deep("Vec<", "u8", ">") + ")",
      "fn f(x: " + deep("&", "u8", "") + ")",
      "fn f(" + deep("(", "x", ")") + ": u8)",
      "fn f() -> " + deep("[", "u8", "]"),
      "fn f<T: " + deep("Fn(", "", ")") + ">()",
      "fn f(#[a = " + deep("(", "1", ")") + "] x: u8)",
      "fn f(#[a = " + deep("[", "1", "]") + "] x: u8)",
  };
  for (const std::string& source : cases) {
    standalone::Host host;
    TokenStream input = host.stream(source);
    Result<Signature> sig = parse_all(input, parse_signature);
    ASSERT_FALSE(sig.ok()) << source.substr(0, 20);
    EXPECT_NE(sig.error().message.find("nested too deeply"), std::string::npos)
        << sig.error().message;
  }
}

}  // namespace
}  // namespace vireo
