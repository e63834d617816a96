// Structure-aware inputs: token trees grown from fuzzer bytes, shaped like
// what the macros read (argument lists, functions, patterns) but free to go
// wrong anywhere, with deep nesting, invisible groups and every literal kind.
// A token gets a span id of its own, so a check can tell input spans from
// made-up ones; some share an earlier token's span or carry the call site's,
// as tokens that another macro made do. Trees are lexically sound, so any
// printed output re-lexes: `'` only opens a lifetime, and a joint punct
// before a non-punct (which macros make) is never `/`, which would start a
// comment.
//
// Deep nesting is built bottom-up in a loop, never by recursion; the
// recursive productions stop at `max_depth`. Nesting past what the core
// reads is rare: such an input costs what its depth costs, for the one
// error it gets.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "host/tokens/token.hpp"

namespace vireo::fuzz {

// Reads choices off the input; past its end every choice is the first one,
// so every production terminates.
class Bytes {
 public:
  // Holds only pointers into the caller's buffer, so that buffer has to outlive the reader.
  // Copying a `Bytes` copies its position, and the two copies then read on independently.
  Bytes(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}
  bool empty() const { return p_ == end_; }
  // At the end the pointer stays where it is and each later call gives 0, so the equality test in
  // `empty` is enough and productions need not ask whether bytes are left.
  uint8_t byte() { return p_ == end_ ? 0 : *p_++; }
  // 0 .. n-1.
  size_t pick(size_t n) { return n == 0 ? 0 : byte() % n; }
  // The low bit of one byte: 0x03 gives true, 0x02 false. Past the end it is false, so a part
  // written only `if (coin())` drops out once the input is used up.
  bool coin() { return byte() & 1; }
  // The first byte read ends up on top. If the input stops early, the low bytes are zeros: a lone
  // last byte 0x01 gives 0x0100000000000000, not 1.
  uint64_t word() {
    uint64_t w = 0;
    for (int i = 0; i < 8; ++i) w = w << 8 | byte();
    return w;
  }

 private:
  // What is left to read is `[p_, end_)`; `p_` only moves forward and stops at `end_`.
  const uint8_t* p_;
  const uint8_t* end_;
};

// The first entry is what an exhausted input picks, here `fn`. `pick` spends a single byte, so
// entries past the 256th in any of these tables could not be reached, and reordering a table
// changes which trees a saved input stands for.
inline constexpr auto gen_idents = std::to_array<std::string_view>({"fn",
                                                                    "async",
                                                                    "pub",
                                                                    "crate",
                                                                    "super",
                                                                    "self",
                                                                    "in",
                                                                    "main",
                                                                    "test",
                                                                    "flavor",
                                                                    "ref",
                                                                    "mut",
                                                                    "box",
                                                                    "const",
                                                                    "unsafe",
                                                                    "extern",
                                                                    "where",
                                                                    "let",
                                                                    "Some",
                                                                    "None",
                                                                    "x",
                                                                    "_",
                                                                    "r#main",
                                                                    "true",
                                                                    "false",
                                                                    "worker_threads",
                                                                    "start_paused",
                                                                    "unhandled_panic",
                                                                    "vireo",
                                                                    "Self",
                                                                    "if",
                                                                    "else",
                                                                    "match",
                                                                    "loop",
                                                                    "while",
                                                                    "for",
                                                                    "return",
                                                                    "break",
                                                                    "continue",
                                                                    "move",
                                                                    "static",
                                                                    "struct",
                                                                    "enum",
                                                                    "impl",
                                                                    "trait",
                                                                    "type",
                                                                    "use",
                                                                    "mod",
                                                                    "dyn",
                                                                    "as",
                                                                    "await",
                                                                    "yield",
                                                                    "union",
                                                                    "macro_rules",
                                                                    "gen",
                                                                    "try",
                                                                    "become",
                                                                    "r#async",
                                                                    "r#type",
                                                                    "é",
                                                                    "ñandú",
                                                                    "变量",
                                                                    "Ωmega",
                                                                    "_é9"});

// Each entry is split by `punct` into one tree per character, so `<<=` becomes three trees. `'` is
// absent because `lifetime` makes it together with its name.
inline constexpr auto gen_ops = std::to_array<std::string_view>(
    {"::", "->", "=>", "..",  "..=", "...", "&&", "||", "<<", ">>", "+=", "-=", "*=", "/=", "%=",
     "^=", "&=", "|=", "<<=", ">>=", "==",  "!=", "<=", ">=", "#",  "!",  "=",  ",",  ";",  ":",
     "<",  ">",  "-",  "&",   "|",   "@",   ".",  "+",  "?",  "$",  "*",  "/",  "%",  "^",  "~"});

// What may stand joint before a non-punct: all but `'` (a lifetime's) and
// `/` (`//` and `/*` open comments).
inline constexpr std::string_view gen_joint_before_word = "+-*%^~!&|=<>@.,;:#$?";

// Entries are source text with their quotes, prefixes and suffixes, passed to `TokenTree::literal`
// as they stand, so each must lex as one literal. 18446744073709551615 is the largest 64-bit
// unsigned value and the entry after it is one more, which puts a number on each side of that
// overflow.
inline constexpr auto gen_literals = std::to_array<std::string_view>({R"("s")",
                                                                      R"("")",
                                                                      R"("a\n\u{1F600}\"")",
                                                                      R"(r"raw")",
                                                                      R"(r#"r"aw"#)",
                                                                      R"(b"b\x00")",
                                                                      R"(br"b")",
                                                                      R"(c"cstr")",
                                                                      R"(cr"c")",
                                                                      "b'x'",
                                                                      R"(b'\n')",
                                                                      "'c'",
                                                                      R"('\u{10FFFF}')",
                                                                      R"('\'')",
                                                                      "1",
                                                                      "0",
                                                                      "4",
                                                                      "0x1f",
                                                                      "0o7",
                                                                      "0b1010",
                                                                      "1_000u8",
                                                                      "18446744073709551615",
                                                                      "18446744073709551616",
                                                                      "1.0",
                                                                      "1e3",
                                                                      "2f32",
                                                                      "1.5e-3_f64",
                                                                      R"("a"suffix)",
                                                                      "1usize",
                                                                      "'\xF0\x9F\xA6\x80'",
                                                                      R"("é")",
                                                                      R"("current_thread")",
                                                                      R"("multi_thread")",
                                                                      R"("::a::b")",
                                                                      "1i128",
                                                                      "255u8",
                                                                      "7u16",
                                                                      "3isize",
                                                                      "2i64",
                                                                      "1f64",
                                                                      "1.0e-7f32",
                                                                      "0xffu64",
                                                                      "0o17i8",
                                                                      "0b1u32",
                                                                      "1_2.3_4E+5",
                                                                      "4foo",
                                                                      "'c'x",
                                                                      R"(b"b"_x)",
                                                                      R"(r##"a"#b"##)",
                                                                      R"(br#"b"#)",
                                                                      R"(cr#"c"#)",
                                                                      "r\"two\nlines\"",
                                                                      R"(r"")"});

// The keys, and what stands where a key does: retired ones, flavour names
// written bare.
inline constexpr auto gen_keys = std::to_array<std::string_view>(
    {"flavor", "worker_threads", "start_paused", "crate", "unhandled_panic", "FLAVOR", "x", "a",
     "core_threads", "multi_thread", "current_thread", "threaded_scheduler", "basic_scheduler",
     "single_threaded", "local"});

// These are literal source texts too, except `true`, which is an identifier in Rust's token trees;
// `value` tests for that text. Another bare word added here would need the same treatment.
inline constexpr auto gen_values = std::to_array<std::string_view>(
    {R"("current_thread")", R"("multi_thread")", R"("local")", R"("ignore")",
     R"("shutdown_runtime")", R"("vireo")", R"("::a::b")", R"("a b")", "0", "4",
     "18446744073709551616", "true", "1.5", "'c'", R"("basic_scheduler")",
     R"("threaded_scheduler")", R"("single_thread")", R"("single_threaded")"});

// Grows trees by recursive descent: each production appends to the stream it is given and draws
// its decisions from the one reader `in_`, in the order it runs. The same bytes therefore steer
// everything that follows, and adding or removing one draw shifts the meaning of all later bytes.
// Public productions give whole inputs for one kind of reader; the private ones build their parts.
class TreeGen {
 public:
  // `any_tree`, `type` and `pat` compare the depth handed to them with this and then take a leaf
  // or a plain name. Callers pass `depth + 1` when they nest, or start higher to get smaller
  // trees.
  static constexpr int max_depth = 6;

  TreeGen(const uint8_t* data, size_t size) : in_(data, size) {}
  // Goes on from where a reader already stands, after a caller has drawn its own choices. The
  // generator has its own copy, so the caller's reader does not move with it.
  explicit TreeGen(Bytes in) : in_(in) {}

  // A comma-separated list of meta items, mostly `key = value`.
  TokenStream args() {
    // With no input left this gives a single `,`: no items, then the trailing comma, as `pick(4)`
    // is 0. One byte 2 gives `, runtime::flavor, runtime::flavor,`, since both items fall to their
    // first choices.
    TokenStream s;
    size_t n = in_.pick(5);
    for (size_t i = 0; i < n; ++i) {
      // Separates the items, and one time in eight puts a comma before the first. For later items
      // the test stops at `i > 0` and no byte is spent.
      if (i > 0 || in_.pick(8) == 0) punct(s, ",");
      meta(s, 0);
    }
    if (in_.pick(4) == 0) punct(s, ",");
    maybe_noise(s);
    return s;
  }

  // Attributes, visibility, qualifiers, `fn`, name, parameters, return type
  // and a body of statements.
  TokenStream item() {
    // An exhausted input still gives a signature of sorts, `pub(crate) const unsafe extern fn
    // (...) -> Self where 'static: 'static`, with an empty invisible group before the parentheses.
    // That `fn` is the picked name: the keyword is left out when `pick(16)` is 0, and so is the
    // body.
    TokenStream s;
    for (size_t i = in_.pick(3); i > 0; --i) outer_attribute(s);
    if (in_.pick(3) == 0) maybe_invisible(s, [this](TokenStream& v) { visibility(v); });
    if (in_.pick(8) == 7) group(s, Delimiter::None, {});  // an empty `$v:vis`
    qualifiers(s);
    // One time in sixteen the keyword is missing, so a reader also meets items that are no
    // functions.
    if (in_.pick(16) != 0) ident(s, "fn");
    ident(s, in_.pick(3) == 0 ? pick(gen_idents) : "main");
    if (in_.pick(6) == 0) group(s, Delimiter::None, soup(1));  // generics-ish noise
    if (in_.pick(6) == 5) generics(s);
    group(s, Delimiter::Parenthesis, params());
    if (in_.pick(4) == 0) return_type(s);
    if (in_.pick(6) == 0) where_clause(s);
    if (in_.pick(16) != 0) {
      // The braces are written inside the callback, so a wrapped body is an invisible group around
      // a brace group, the form `$b:block` has.
      maybe_invisible(s, [this](TokenStream& b) { group(b, Delimiter::Brace, body()); });
    }
    maybe_noise(s);
    // The wrapper comes last and takes in the noise as well, so trailing trees then sit inside the
    // invisible group and not after it.
    if (in_.pick(8) != 7) return s;
    TokenStream whole;  // `$item:item` passed on by a macro
    group(whole, Delimiter::None, std::move(s));
    return whole;
  }

  // One pattern, occasionally with a top-level `|` or trailing tokens.
  TokenStream pattern() {
    // `pat` is where the depth limit does the stopping: past the input's end it writes `r#ref @`
    // and calls itself, so from depth 0 six of these come before the closing `x`. Here the `|` and
    // a second such pattern follow.
    TokenStream s;
    pat(s, 0);
    if (in_.pick(6) == 0) {
      punct(s, "|");
      pat(s, 0);
    }
    maybe_noise(s);
    return s;
  }

  // Any trees at all.
  TokenStream anything() { return soup(0); }
  // The count is drawn before any tree. If the input ends right after a count of 8, eight trees
  // still follow, each falling to the first leaf choice, `fn`.
  TokenStream soup(int depth = 0) {
    TokenStream s;
    for (size_t n = in_.pick(9); n > 0; --n) any_tree(s, depth);
    return s;
  }

  // A group holding `n` trees, up to past the 64 branches of a select.
  TokenStream branches() {
    TokenStream inner;
    // Half the time up to 79 and otherwise up to 8. This counts calls, not trees: a lifetime adds
    // two trees and `..=` three, so the group may hold more than `n`.
    size_t n = in_.pick(2) ? in_.pick(80) : in_.pick(9);
    for (size_t i = 0; i < n; ++i) tree_at_random_leaf(inner);
    TokenStream s;
    group(s, delimiter(), std::move(inner));
    maybe_noise(s);
    return s;
  }

  // `inner` wrapped in `levels` groups, built from the inside out.
  TokenStream deep(TokenStream inner, size_t levels) {
    // One byte holds four 2-bit delimiters, used in turn from the low end and repeated every four
    // levels. 0xe4 is 11 10 01 00 in binary, so the levels from the inside out get delimiter
    // values 0, 1, 2, 3, 0 and so on.
    uint8_t pattern = in_.byte();
    for (size_t i = 0; i < levels; ++i) {
      auto d = static_cast<Delimiter>((pattern >> (i % 4 * 2)) & 3);
      TokenStream outer;
      outer.push(TokenTree::group(d, std::move(inner), span()));
      // The finished level becomes the contents of the next. The loop uses no stack per level,
      // which matters as `deep_levels` may ask for thousands.
      inner = std::move(outer);
    }
    return inner;
  }

  // The generator's own reader, not a copy. `reader_input` draws from it to choose between `soup`
  // and a shaped production, and generation goes on from the byte after.
  Bytes& bytes() { return in_; }

 private:
  // Ids are handed out in order of creation. As `group` gets its contents ready made, a group's id
  // is higher than the fresh ids inside it.
  Span span() { return Span{next_span_++}; }
  // The call site, or the span of a token made before.
  Span earlier_span() { return Span{static_cast<uint32_t>(in_.pick(next_span_))}; }

  template <size_t N>
  std::string_view pick(const std::array<std::string_view, N>& table) {
    // Spends one byte whatever the table's size, and gives the first entry past the input's end.
    return table[in_.pick(N)];
  }

  // `name` is taken as it stands, so a raw identifier comes with its `r#` in the text.
  void ident(TokenStream& s, std::string_view name) { s.push(TokenTree::ident(name, span())); }

  // One operator, every character but the last joint to the next.
  void punct(TokenStream& s, std::string_view op) {
    for (size_t i = 0; i < op.size(); ++i) {
      // `..=` becomes `.` joint, `.` joint, `=` alone. Ending on `Alone` keeps two operators
      // written one after the other apart: without it `<` followed by `=` would read back as `<=`.
      Spacing sp = i + 1 < op.size() ? Spacing::Joint : Spacing::Alone;
      s.push(TokenTree::punct(op[i], sp, span()));
    }
  }

  void literal(TokenStream& s) {
    switch (in_.pick(4)) {
      case 0:
        // Any 64-bit value, from up to eight bytes; an exhausted input gives 0.
        s.push(TokenTree::usize_literal(in_.word(), span()));
        break;
      case 1:
        // Takes the contents and not source text, so quoting and escaping are left to the token's
        // own printing, which `check_relexes` then reads back.
        s.push(TokenTree::string_literal(text_from_bytes(), span()));
        break;
      default:
        s.push(TokenTree::literal(pick(gen_literals), span()));
        break;
    }
  }

  std::string text_from_bytes() {
    std::string t;
    // Clearing the top bit keeps the text ASCII and so valid UTF-8, while quotes, backslashes,
    // newlines and NUL stay possible, which are what escaping has to handle. At most 23
    // characters; if the input ends midway the rest are NULs.
    for (size_t n = in_.pick(24); n > 0; --n) t += static_cast<char>(in_.byte() & 0x7f);
    return t;
  }

  void lifetime(TokenStream& s) {
    // `'` has to be joint to the name after it. `reads_joint` accepts this punct as joint before
    // an identifier, where it expects others to read back alone.
    s.push(TokenTree::punct('\'', Spacing::Joint, span()));
    ident(s, in_.coin() ? "a" : "static");
  }

  Delimiter delimiter() { return static_cast<Delimiter>(in_.pick(4)); }

  void group(TokenStream& s, Delimiter d, TokenStream inner) {
    // The contents are moved in and already complete: nothing is added to a group after it is
    // made.
    s.push(TokenTree::group(d, std::move(inner), span()));
  }

  // What `write` makes, now and then inside one or two invisible groups, as
  // a macro's `$x:vis`, `$x:ty`, `$x:block`... passes it on. Past the input's
  // end there are none.
  template <class Write>
  void maybe_invisible(TokenStream& s, Write write) {
    // One time in three, with one or two levels. The wrapping value is 2 and not 0, so that zeros
    // past the input's end add no groups.
    size_t levels = in_.pick(3) == 2 ? 1 + in_.pick(2) : 0;
    if (levels == 0) return write(s);
    // The callback writes into a stream of its own here, since what it makes must end up inside
    // the wrapper and not beside what `s` already holds. It runs exactly once on either path.
    TokenStream inner;
    write(inner);
    for (size_t i = 0; i < levels; ++i) {
      TokenStream outer;
      group(outer, Delimiter::None, std::move(inner));
      inner = std::move(outer);
    }
    s.append(std::move(inner));
  }

  void tree_at_random_leaf(TokenStream& s) {
    // Identifiers and operators get two of the eight cases each. A leaf is not always one tree:
    // operators, lifetimes and `joint_before_word` may push several.
    switch (in_.pick(8)) {
      case 0:
      case 4:
        ident(s, pick(gen_idents));
        break;
      case 1:
      case 5:
        punct(s, pick(gen_ops));
        break;
      case 2:
        literal(s);
        break;
      case 3:
        lifetime(s);
        break;
      case 6:
        joint_before_word(s);
        break;
      default:
        // The one leaf whose span is not fresh. It keeps checks honest about inputs in which two
        // tokens share a span or a token carries the call site's.
        s.push(TokenTree::ident(pick(gen_idents), earlier_span()));
        break;
    }
  }

  // `-x`, `#[..]`, `.0`: a joint punct before an ident, literal or group.
  void joint_before_word(TokenStream& s) {
    // Drawn from the table that leaves out `/` and `'`. A joint `/` printed against a following
    // `/` or `*` would open a comment and swallow the rest of the text.
    char ch = gen_joint_before_word[in_.pick(gen_joint_before_word.size())];
    s.push(TokenTree::punct(ch, Spacing::Joint, span()));
    switch (in_.pick(3)) {
      case 0:
        return ident(s, pick(gen_idents));
      case 1:
        return literal(s);
      default:
        // `soup(max_depth)` sends `any_tree` straight to its leaf branch. A leaf may lead back
        // here, but each such round needs non-zero choices from the input, so it ends with the
        // bytes.
        return group(s, static_cast<Delimiter>(in_.pick(3)), soup(max_depth));
    }
  }

  void any_tree(TokenStream& s, int depth) {
    // Ten in sixteen are leaves, five are groups and one is a deep nest. The byte is spent even at
    // `max_depth`, where a leaf follows whatever it says.
    size_t choice = in_.pick(16);
    if (choice < 10 || depth >= max_depth) return tree_at_random_leaf(s);
    if (choice < 15) return group(s, delimiter(), soup(depth + 1));
    // The core of the nest is made with leaf choices only; its depth comes from the loop in
    // `deep`, not from recursion through this method.
    s.append(deep(soup(max_depth), deep_levels()));
  }

  // Mostly shallow; seldom around the core's limit of 256 levels, and more
  // seldom far past it (no reader recurses there).
  size_t deep_levels() {
    switch (in_.pick(64)) {
      case 0:
        // From 2000 to 2000 + 255 * 40 = 12200 levels. An input that ends right after asking for a
        // deep nest lands here too, and gets 2000.
        return 2000 + in_.pick(256) * 40;
      case 1:
      case 2:
      case 3:
        // 250 to 261 levels, so the limit is approached, met and passed.
        return 250 + in_.pick(12);
      default:
        return 1 + in_.pick(64);
    }
  }

  void maybe_noise(TokenStream& s) {
    // One time in ten. An exhausted input takes this branch as well, but `soup` then has a count
    // of 0 and nothing is added.
    if (in_.pick(10) == 0) s.append(soup(1));
  }

  void meta(TokenStream& s, int depth) {
    // Cases 0 and 1 only write what stands before the key, giving `runtime::flavor` or `::flavor`;
    // the other ten leave a key of one segment.
    switch (in_.pick(12)) {  // a key of several segments
      case 0:
        ident(s, "runtime");
        punct(s, "::");
        break;
      case 1:
        punct(s, "::");
        break;
      default:
        break;
    }
    ident(s, pick(gen_keys));
    // What follows the key: nothing, a group as in `key(..)`, `=` with arbitrary trees, `=` with a
    // value in an invisible group as a macro passes it on, or, two times in six, a plain `key =
    // value`.
    switch (in_.pick(6)) {
      case 0:
        return;  // a bare path
      case 1:
        group(s, delimiter(), soup(depth + 1));
        return;
      case 2:
        punct(s, "=");
        s.append(soup(depth + 1));
        return;
      case 3:
        punct(s, "=");
        group(s, Delimiter::None, value());
        return;
      default:
        punct(s, "=");
        s.append(value());
        return;
    }
  }

  TokenStream value() {
    TokenStream v;
    // The sign is put before whatever value comes next, strings and `true` included, so `-"local"`
    // can occur. With no input left the result is `-0`.
    if (in_.pick(8) == 0) punct(v, "-");
    if (in_.pick(6) == 0) {
      literal(v);
    } else {
      std::string_view text = pick(gen_values);
      // `true` has to be pushed as an identifier: a lexer gives a word and not a literal, and the
      // tree would not match its own re-lexed text otherwise.
      if (text == "true") {
        ident(v, text);
      } else {
        v.push(TokenTree::literal(text, span()));
      }
    }
    return v;
  }

  void outer_attribute(TokenStream& s) {
    punct(s, "#");
    TokenStream inner;
    // The invisible group goes inside the brackets, around the whole contents, as when a macro
    // passes an attribute on through `$m:meta`.
    maybe_invisible(inner, [this](TokenStream& m) { attribute_meta(m); });
    group(s, Delimiter::Bracket, std::move(inner));
  }

  // `test`, a doc comment, any meta item, or one of them inside `unsafe(..)`.
  void attribute_meta(TokenStream& inner, bool in_unsafe = false) {
    // `in_unsafe` stops a second `unsafe(..)` inside the first, so this method calls itself at
    // most once. In the inner call no byte is spent on the question.
    if (!in_unsafe && in_.pick(6) == 5) {
      ident(inner, "unsafe");
      TokenStream wrapped;
      maybe_invisible(wrapped, [this](TokenStream& m) { attribute_meta(m, true); });
      return group(inner, Delimiter::Parenthesis, std::move(wrapped));
    }
    switch (in_.pick(4)) {
      case 0:
        ident(inner, "test");
        break;
      case 1:
        ident(inner, "core");
        punct(inner, "::");
        ident(inner, "prelude");
        punct(inner, "::");
        ident(inner, "v1");
        punct(inner, "::");
        ident(inner, "test");
        break;
      case 2:
        ident(inner, "doc");
        punct(inner, "=");
        literal(inner);
        break;
      default:
        meta(inner, 1);
        break;
    }
  }

  void inner_attribute(TokenStream& s) {
    punct(s, "#");
    punct(s, "!");
    TokenStream inner;
    meta(inner, 1);
    group(s, Delimiter::Bracket, std::move(inner));
  }

  void visibility(TokenStream& s) {
    ident(s, "pub");
    // An odd byte leaves a bare `pub`. Otherwise a restriction in parentheses follows,
    // `pub(crate)` when the input has run out.
    if (in_.coin()) return;
    TokenStream inner;
    switch (in_.pick(4)) {
      case 0:
        ident(inner, "crate");
        break;
      case 1:
        ident(inner, "self");
        break;
      case 2:
        ident(inner, "super");
        break;
      default:
        ident(inner, "in");
        ident(inner, "a");
        punct(inner, "::");
        ident(inner, "b");
        break;
    }
    group(s, Delimiter::Parenthesis, std::move(inner));
  }

  void qualifiers(TokenStream& s) {
    if (in_.pick(8) == 0) ident(s, "const");
    // The likely one: `async` appears three times in four, the other qualifiers once in eight
    // each.
    if (in_.pick(4) != 0) ident(s, "async");
    if (in_.pick(8) == 0) ident(s, "unsafe");
    if (in_.pick(8) == 0) {
      ident(s, "extern");
      // `extern` stands alone or with its ABI string, and only the string may be wrapped in
      // invisible groups.
      if (in_.coin()) {
        maybe_invisible(
            s, [this](TokenStream& abi) { abi.push(TokenTree::literal(R"("C")", span())); });
      }
    }
  }

  TokenStream params() {
    TokenStream p;
    for (size_t n = in_.pick(4); n > 0; --n) {
      // Asking whether `p` is empty puts commas between parameters without tracking an index; it
      // works as both `receiver` and `pat` push at least one tree.
      if (!p.empty()) punct(p, ",");
      // Drawn for each parameter, so a receiver may also turn up second or third, or twice.
      if (in_.pick(5) == 0) {
        receiver(p);
        continue;
      }
      pat(p, 1);
      punct(p, ":");
      type(p, 1);
    }
    // Follows the last parameter with no comma of its own.
    if (in_.pick(8) == 0) punct(p, "...");
    return p;
  }

  // self, &self, &mut self, &'a mut self, mut self, self: Box<Self>
  void receiver(TokenStream& p) {
    switch (in_.pick(4)) {
      case 0:
        ident(p, "self");
        return;
      case 1:
        punct(p, "&");
        if (in_.coin()) lifetime(p);
        if (in_.coin()) ident(p, "mut");
        ident(p, "self");
        return;
      case 2:
        ident(p, "mut");
        ident(p, "self");
        return;
      default:
        ident(p, "self");
        punct(p, ":");
        type(p, 1);
        return;
    }
  }

  void type(TokenStream& s, int depth) {
    // At the limit no choice byte is spent and the plain name is taken. Starting from depth 1, as
    // a parameter does, at most five types can nest above that name.
    switch (depth >= max_depth ? 0 : in_.pick(6)) {
      case 0:
        ident(s, in_.coin() ? "u8" : "Self");
        return;
      case 1:
        punct(s, "&");
        if (in_.coin()) lifetime(s);
        type(s, depth + 1);
        return;
      case 2:
        group(s, Delimiter::Parenthesis, soup(depth + 1));
        return;
      case 3:
        ident(s, "Vec");
        punct(s, "<");
        type(s, depth + 1);
        punct(s, ">");
        return;
      case 4:
        // Either arbitrary trees in an invisible group, standing where a type belongs, or a real
        // type that may be wrapped or left bare.
        if (in_.coin()) return group(s, Delimiter::None, soup(depth + 1));
        return maybe_invisible(s, [this, depth](TokenStream& t) { type(t, depth + 1); });
      default:
        punct(s, "!");
        return;
    }
  }

  // A trait path, as `$b:path` may pass it on.
  void bound(TokenStream& s) {
    maybe_invisible(s, [this](TokenStream& b) {
      if (in_.coin()) {
        ident(b, "std");
        punct(b, "::");
      }
      ident(b, in_.coin() ? "Clone" : "Send");
    });
  }

  // <'a, 'b: 'a, T: Bound + Bound, const N: usize = 3>
  void generics(TokenStream& s) {
    punct(s, "<");
    // Each lifetime can end in a comma unconditionally because `T` follows in any case.
    for (size_t n = in_.pick(3); n > 0; --n) {
      lifetime(s);
      if (in_.coin()) {
        punct(s, ":");
        lifetime(s);
      }
      punct(s, ",");
    }
    ident(s, "T");
    punct(s, ":");
    for (size_t n = 1 + in_.pick(2); n > 0; --n) {
      bound(s);
      // Between bounds only: `n` counts down, so the last one has `n == 1` and gets no `+`.
      if (n > 1) punct(s, "+");
    }
    if (in_.coin()) {
      punct(s, ",");
      ident(s, "const");
      ident(s, "N");
      punct(s, ":");
      ident(s, "usize");
      punct(s, "=");
      maybe_invisible(s, [this](TokenStream& v) { literal(v); });
    }
    punct(s, ">");
  }

  // where T: Clone + 'a, 'a: 'b, Vec<T>: Send,
  void where_clause(TokenStream& s) {
    ident(s, "where");
    for (size_t n = 1 + in_.pick(3); n > 0; --n) {
      switch (in_.pick(3)) {
        case 0:
          lifetime(s);
          punct(s, ":");
          lifetime(s);
          break;
        case 1:
          type(s, 2);
          punct(s, ":");
          bound(s);
          break;
        default:
          ident(s, "T");
          punct(s, ":");
          bound(s);
          punct(s, "+");
          lifetime(s);
          break;
      }
      // Commas between predicates are certain, the one after the last is optional. With two
      // predicates the first always ends in `,` and the second does on an odd byte.
      if (n > 1 || in_.coin()) punct(s, ",");
    }
  }

  void return_type(TokenStream& s) {
    punct(s, "->");
    // Three times in four a type; otherwise `impl` and one bound, as in `-> impl Send`.
    if (in_.pick(4) != 3) return type(s, 1);
    ident(s, "impl");
    bound(s);
  }

  // Now and then more statements than fit the readers' first arrays.
  TokenStream body() {
    TokenStream b;
    for (size_t n = in_.pick(3); n > 0; --n) inner_attribute(b);
    // One time in sixteen 120 to 259 statements, else at most five. An input that ends just before
    // the body gets the long form: 120 statements, each an invisible group holding only `;`.
    size_t statements = in_.pick(16) == 0 ? 120 + in_.pick(140) : in_.pick(6);
    for (size_t n = statements; n > 0; --n) statement(b);
    return b;
  }

  void statement(TokenStream& b) {
    switch (in_.pick(9)) {
      case 0: {  // an invisible group opening with `;`, as macro output may
        TokenStream inner;
        punct(inner, ";");
        // The `;` comes first in the group, so a reader that looks for statement ends has to
        // decide about one hidden inside an invisible group.
        inner.append(soup(2));
        group(b, Delimiter::None, std::move(inner));
        return;
      }
      case 1:
        group(b, Delimiter::Brace, soup(1));
        return;
      case 2:
        ident(b, "let");
        pat(b, 1);
        punct(b, "=");
        // The soup may be empty or hold a `;` itself, so the initializer can be missing or end
        // early.
        b.append(soup(1));
        punct(b, ";");
        return;
      case 3:  // x.await?;
        ident(b, "x");
        punct(b, ".");
        ident(b, "await");
        if (in_.coin()) punct(b, "?");
        if (in_.coin()) punct(b, ";");
        return;
      case 4:
        ident(b, "let");
        ident(b, "f");
        punct(b, "=");
        closure(b);
        punct(b, ";");
        return;
      case 5:  // return, return x, return Ok(()) ...
        ident(b, "return");
        b.append(soup(1));
        if (in_.coin()) punct(b, ";");
        return;
      default:
        b.append(soup(1));
        // Without the `;` this runs into the next statement, or serves as the tail expression when
        // it is the last.
        if (in_.coin()) punct(b, ";");
        return;
    }
  }

  // |a, b| a + b    move || { .. }    async move |x: u8| -> u8 { x }
  void closure(TokenStream& b) {
    if (in_.pick(4) == 0) ident(b, "async");
    if (in_.coin()) ident(b, "move");
    if (in_.coin()) {
      // Written as one operator, its two bars are joint, unlike the separate bars around a
      // parameter list below.
      punct(b, "||");
    } else {
      punct(b, "|");
      pat(b, 2);
      if (in_.coin()) {
        punct(b, ":");
        type(b, 2);
      }
      if (in_.coin()) {
        punct(b, ",");
        pat(b, 2);
      }
      punct(b, "|");
    }
    if (in_.coin()) {
      punct(b, "->");
      type(b, 2);
      // After `->` the body is a brace group, as Rust's grammar asks of a closure with a return
      // type. Without one, any trees follow.
      return group(b, Delimiter::Brace, soup(2));
    }
    b.append(soup(2));
  }

  void pat(TokenStream& s, int depth) {
    // Ends the recursion without spending a byte. It is needed even when the input is used up,
    // because `ident_pat` then chooses `@` and another pattern each time.
    if (depth >= max_depth) return ident(s, "x");
    switch (in_.pick(12)) {
      case 0:
        ident_pat(s, depth);
        return;
      case 1:
        punct(s, "&");
        if (in_.coin()) ident(s, "mut");
        pat(s, depth + 1);
        return;
      case 2:
        group(s, Delimiter::Parenthesis, pat_list(depth));
        return;
      case 3:
        ident(s, "Some");
        group(s, Delimiter::Parenthesis, pat_list(depth));
        return;
      case 4:
        group(s, Delimiter::Bracket, pat_list(depth));
        return;
      case 5:
        struct_pat(s, depth);
        return;
      case 6:
        or_pat(s, depth);
        return;
      case 7:
        // Puts any leaf where a pattern belongs, so a reader also has to refuse or stop at stray
        // operators and lifetimes.
        tree_at_random_leaf(s);
        return;
      case 8:
        ident(s, "box");
        pat(s, depth + 1);
        return;
      case 9:
        ident(s, "m");
        punct(s, "!");
        group(s, delimiter(), soup(depth + 1));
        return;
      case 10:
        // A pattern inside an invisible group, as a macro's `$p:pat` passes it on.
        group(s, Delimiter::None, pat_tokens(depth + 1));
        return;
      default:
        ident_pat(s, depth);
        return;
    }
  }

  TokenStream pat_tokens(int depth) {
    TokenStream p;
    pat(p, depth);
    return p;
  }

  void ident_pat(TokenStream& s, int depth) {
    if (in_.coin()) ident(s, "ref");
    if (in_.coin()) ident(s, "mut");
    // `r#ref` next to the optional `ref` keyword checks that a raw identifier is taken as a name
    // and not as the keyword.
    ident(s, in_.pick(4) == 0 ? "r#ref" : "x");
    if (in_.pick(4) == 0) {
      punct(s, "@");
      pat(s, depth + 1);
    }
  }

  TokenStream pat_list(int depth) {
    TokenStream p;
    for (size_t n = in_.pick(4); n > 0; --n) {
      if (!p.empty()) punct(p, ",");
      if (in_.pick(8) == 0) {
        // Drawn per element, so `..` may appear more than once in one list.
        punct(p, "..");
      } else {
        pat(p, depth + 1);
      }
    }
    // Independent of the count, so an empty list can become `(,)`, which is also what an exhausted
    // input gives.
    if (in_.pick(3) == 0) punct(p, ",");
    return p;
  }

  void struct_pat(TokenStream& s, int depth) {
    ident(s, "Point");
    TokenStream fields;
    for (size_t n = in_.pick(4); n > 0; --n) {
      if (!fields.empty()) punct(fields, ",");
      // Either the shorthand form, such as `ref mut y`, or a named or numbered field with its own
      // pattern, such as `x: ..` or `0: ..`.
      if (in_.coin()) {
        if (in_.coin()) ident(fields, "ref");
        if (in_.coin()) ident(fields, "mut");
        ident(fields, "y");
      } else {
        if (in_.coin())
          ident(fields, "x");
        else
          fields.push(TokenTree::literal("0", span()));
        punct(fields, ":");
        pat(fields, depth + 1);
      }
    }
    if (in_.coin()) {
      if (!fields.empty()) punct(fields, ",");
      punct(fields, "..");
    }
    group(s, Delimiter::Brace, std::move(fields));
  }

  void or_pat(TokenStream& s, int depth) {
    TokenStream alts;
    // Two or three alternatives, placed inside `Some(..)`; a `|` at the top level is added by
    // `pattern` instead.
    for (size_t n = 2 + in_.pick(2); n > 0; --n) {
      if (!alts.empty()) punct(alts, "|");
      pat(alts, depth + 1);
    }
    ident(s, "Some");
    group(s, Delimiter::Parenthesis, std::move(alts));
  }

  Bytes in_;
  // Starts at 1 because 0 is the call site's id, the flag `SpanSet` sets from the outset; it also
  // keeps the range in `earlier_span` from being empty. Each generator counts from 1 again, so
  // trees from two generators share ids.
  uint32_t next_span_ = 1;
};

}  // namespace vireo::fuzz
