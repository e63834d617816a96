#include "host/syntax/signature.hpp"

#include <new>

#include "host/syntax/attribute.hpp"
#include "host/syntax/extent.hpp"
#include "host/syntax/keyword.hpp"
#include "host/syntax/lifetime.hpp"
#include "host/syntax/literal.hpp"
#include "host/syntax/pattern.hpp"

namespace vireo {

Signature::Signature(Signature&& other) noexcept = default;
// The moved value is made again in place: a signature is plain to drop
// (host/base/arena.hpp), and the member-wise assignment, each optional
// token asked on both sides, was as much code again as the move.
Signature& Signature::operator=(Signature&& other) noexcept {
  if (this != &other) ::new (static_cast<void*>(this)) Signature(vireo::move(other));
  return *this;
}

namespace {

void optional_keyword(Cursor& c, Str word, Option<TokenTree>& token) {
  if (const TokenTree* t = c.keyword(word)) token.emplace(*t);
}

// "C"   ⟦ "C" ⟧ of a macro's `$abi:literal`
bool peek_abi_string(const Cursor& c) {
  const TokenTree* t = c.look_inside().peek();
  return t != nullptr && t->is_literal() && lit_kind(t->text) == LitKind::Str;
}

Result<Unit> read_abi_string(Cursor& c) {
  c.next();
  return Unit{};
}

// const async unsafe extern "C"
// ^~~~~ ^~~~~ ^~~~~~ ^~~~~~~~~~
// Each optional, in this order.
Result<Unit> read_qualifiers(Cursor& c, Signature& sig) {
  optional_keyword(c, "const", sig.const_token);
  optional_keyword(c, "async", sig.async_token);
  optional_keyword(c, "unsafe", sig.unsafe_token);
  const TokenTree* ext = c.ptr;
  if (!c.keyword("extern")) return Unit{};
  if (peek_abi_string(c)) VIREO_CHECK(through_invisible(c, read_abi_string));
  append_since(sig.abi, ext, c);
  return Unit{};
}

// self   mut self   &self   &'a mut self   (then `: Type` may follow)
// `self::X { .. }` is a pattern, not a receiver.
bool peek_receiver(Cursor c) {
  if (c.punct('&') && peek_lifetime(c) && !read_lifetime(c).ok()) return false;
  c.keyword("mut");
  if (!c.keyword("self")) return false;
  return !c.peek_punct("::");
}

Result<Unit> read_receiver(Cursor& c) {
  if (c.punct('&') && peek_lifetime(c)) VIREO_CHECK(read_lifetime(c));
  c.keyword("mut");
  c.keyword("self");
  if (c.punct(':')) VIREO_CHECK(read_type(c));
  return Unit{};
}

// pattern : Type     pattern : ...
Result<Unit> read_typed_param(Cursor& c, bool& variadic) {
  VIREO_CHECK(read_pat(c));
  if (!c.punct(':')) return c.expected("`:`");
  if (c.punct("...")) {
    variadic = true;
    return Unit{};
  }
  VIREO_CHECK(read_type(c));
  return Unit{};
}

// #[attr] x: u8   &self   ...
// One parameter, its attributes included; `...` ends a C-variadic list.
Result<FnArg> read_param(Cursor& c, bool& variadic) {
  const TokenTree* start = c.ptr;
  VIREO_CHECK(read_outer_attributes(c));
  FnArg arg;
  if (peek_receiver(c)) {
    arg.receiver = true;
    VIREO_CHECK(read_receiver(c));
  } else if (c.punct("...")) {
    variadic = true;
  } else {
    VIREO_CHECK(read_typed_param(c, variadic));
  }
  append_since(arg.tokens, start, c);
  return arg;
}

// ( a: A, b: B, )
// A `,` between parameters, one after the last allowed. The variadic
// marker is no parameter: it is recorded in the signature.
Result<Unit> read_params(Cursor& in, Signature& sig) {
  while (!in.eof()) {
    const TokenTree* start = in.ptr;
    VIREO_TRY(FnArg arg, read_param(in, sig.variadic));
    bool was_variadic = sig.variadic;
    if (!was_variadic) sig.params.push_back(vireo::move(arg));
    if (in.eof()) break;
    if (!in.punct(',')) return in.expected("`,`");
    if (was_variadic && !in.eof()) {
      return fail_at(start->span, syntax_message(SyntaxMessage::variadic_param_not_last));
    }
  }
  return Unit{};
}

Result<Unit> read_inputs(Cursor& c, Signature& sig) {
  if (!c.peek_group(Delimiter::Parenthesis)) return c.expected("parentheses");
  // Copied before `group` moves `c` past the parentheses; `in` then walks the contents on its own.
  sig.inputs = *c.peek();
  Cursor in = *c.group(Delimiter::Parenthesis);
  return read_params(in, sig);
}

// -> Type
Result<Unit> read_output(Cursor& c, Signature& sig) {
  const TokenTree* start = c.ptr;
  if (!c.punct("->")) return Unit{};
  append_since(sig.arrow, start, c);
  VIREO_TRY(Type output, read_type(c));
  sig.output.emplace(vireo::move(output));
  return Unit{};
}

Result<TokenTree> read_name(Cursor& c) {
  const TokenTree* name = c.peek();
  if (!name || !name->is_ident() || is_keyword(name->text)) return c.expected("identifier");
  return c.next();
}

}  // namespace

Result<Signature> read_signature(Cursor& c) {
  Signature sig;
  VIREO_CHECK(read_qualifiers(c, sig));
  const TokenTree* fn = c.keyword("fn");
  if (!fn) return c.expected("`fn`");
  sig.fn_token = *fn;
  VIREO_TRY(sig.ident, read_name(c));
  if (c.peek_punct('<')) {
    VIREO_TRY(sig.generics.params, read_generic_params(c));
  }
  VIREO_CHECK(read_inputs(c, sig));
  VIREO_CHECK(read_output(c, sig));
  if (c.peek_keyword("where")) {
    VIREO_TRY(sig.generics.where_clause, read_where_clause(c));
  }
  return sig;
}

// The parts a signature seldom has are asked before they are appended.
void to_tokens(TokenStream& out, const Signature& sig) {
  if (sig.const_token) out.push(*sig.const_token);
  if (sig.async_token) out.push(*sig.async_token);
  if (sig.unsafe_token) out.push(*sig.unsafe_token);
  if (!sig.abi.empty()) out.append(sig.abi);
  out.push(sig.fn_token);
  out.push(sig.ident);
  if (!sig.generics.params.empty()) out.append(sig.generics.params);
  out.push(sig.inputs);
  if (!sig.arrow.empty()) out.append(sig.arrow);
  if (sig.output) to_tokens(out, *sig.output);
  if (!sig.generics.where_clause.empty()) out.append(sig.generics.where_clause);
}

}  // namespace vireo
