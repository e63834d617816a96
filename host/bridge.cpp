/*
 * Turns the host's token records into trees, and an expansion's trees back into records held by
 * one VireoResult. from_host builds one level at a time and gives its groups fetch_from_host,
 * which calls from_host again for a group's contents. On the way out, deliver moves the expansion
 * into a heap Owner, write_stream flattens its trees into records, and the result keeps that Owner
 * until release. An exception instead becomes a failed result with a fixed text and no Owner.
 */
#include "host/bridge.hpp"

#include <cstddef>
#include <new>

#include "host/base/box.hpp"
#include "host/base/vec.hpp"

namespace vireo {

// The codes of host/abi.h are the values of the core's enums.
static_assert(VIREO_PARENTHESIS == static_cast<int>(Delimiter::Parenthesis));
// Delimiters cross by plain casts in from_host and Write::open, so a code that drifted from its
// enum value would silently turn one bracket into another.
static_assert(VIREO_BRACE == static_cast<int>(Delimiter::Brace));
static_assert(VIREO_BRACKET == static_cast<int>(Delimiter::Bracket));
static_assert(VIREO_NONE == static_cast<int>(Delimiter::None));
static_assert(VIREO_ALONE == static_cast<int>(Spacing::Alone));
static_assert(VIREO_JOINT == static_cast<int>(Spacing::Joint));
static_assert(VIREO_GROUP == static_cast<int>(TokenKind::Group));
static_assert(VIREO_IDENT == static_cast<int>(TokenKind::Ident));
static_assert(VIREO_PUNCT == static_cast<int>(TokenKind::Punct));
static_assert(VIREO_LITERAL == static_cast<int>(TokenKind::Literal));
// The records' layout, as src/lib.rs declares it for 64-bit targets.
static_assert(sizeof(void*) != 8 ||
              (sizeof(VireoInToken) == 24 && offsetof(VireoInToken, ch) == 23 &&
               sizeof(VireoOutToken) == 24 && offsetof(VireoOutToken, ch) == 23 &&
               sizeof(VireoInStream) == 16 && sizeof(VireoHost) == 16 &&
               sizeof(VireoResult) == 48 && offsetof(VireoResult, owner) == 40));
static_assert(sizeof(Span) == sizeof(VireoInToken::span));

namespace {

// The contents of one host group, fetched through the VireoHost of the call.
TokenStream fetch_from_host(const void* ctx, uint32_t handle) {
  const auto* host = static_cast<const VireoHost*>(ctx);
  VireoInStream in{nullptr, 0};
  // A non-zero return means the fetch failed; the exception type is what deliver_current_exception
  // uses to pick the message.
  if (host == nullptr || host->fetch_group(host->ctx, handle, &in) != 0) {
    throw HostFailure{"the compiler could not hand over a token group"};
  }
  return from_host(host, in);
}

// Everything the records of one result point into.
struct Owner {
  TokenStream tokens;  // keeps the texts the records view
  Vec<VireoOutToken> records;
  String message;
};

VireoOutToken record(uint8_t op, Span span) {
  // Zeroed first, since each op fills in only the fields it needs.
  VireoOutToken r{};
  r.op = op;
  r.span = span.id;
  return r;
}

void set_text(VireoOutToken& r, Str text) {
  r.text = text.data();
  r.text_len = static_cast<uint32_t>(text.size());
}

void write_tree(Owner& owner, const TokenTree& t) {
  // Tested before the kind, so a host group goes back as one record and its contents are not
  // fetched just to be written.
  if (t.host != no_host) {
    VireoOutToken r = record(VIREO_OUT_HOST, t.span);
    r.handle = t.host;
    owner.records.push_back(r);
    return;
  }
  switch (t.kind) {
    case TokenKind::Ident: {
      VireoOutToken r = record(VIREO_OUT_IDENT, t.span);
      set_text(r, t.text);
      owner.records.push_back(r);
      break;
    }
    case TokenKind::Punct: {
      VireoOutToken r = record(VIREO_OUT_PUNCT, t.span);
      r.ch = static_cast<uint8_t>(t.ch);
      r.spacing = t.spacing == Spacing::Joint ? VIREO_JOINT : VIREO_ALONE;
      owner.records.push_back(r);
      break;
    }
    case TokenKind::Literal: {
      if (t.make == LiteralMake::String) {
        VireoOutToken r = record(VIREO_OUT_STRING, t.span);
        set_text(r, t.text);
        owner.records.push_back(r);
      } else {
        VireoOutToken r = record(VIREO_OUT_LITERAL, t.span);
        set_text(r, t.text);
        owner.records.push_back(r);
      }
      break;
    }
    case TokenKind::Group:
      break;  // handled by write_stream
  }
}

// Visits `stream` in output order: `visit.leaf` for every tree that goes out
// as one record, `open` and `close` around each group the core built.
// Iterative, so that a deeply nested tree the core built cannot exhaust the
// stack on its way out.
template <class Visit>
void walk(const TokenStream& stream, Visit& visit) {
  struct Level {
    const TokenTree* next;
    const TokenTree* end;
  };
  Vec<Level> stack;
  stack.reserve(16);
  stack.push_back({stream.begin(), stream.end()});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.end) {
      stack.pop_back();
      // The bottom level is the stream itself, which had no open, so its end gives no close.
      if (!stack.empty()) visit.close();
      continue;
    }
    // Steps past `t` before the push below, which may move the levels and leave `level` dangling;
    // `t` itself lives in the stream, not on the stack.
    const TokenTree& t = *level.next++;
    if (t.kind != TokenKind::Group || t.host != no_host) {
      visit.leaf(t);
      continue;
    }
    visit.open(t);
    const TokenStream& inner = t.stream();
    stack.push_back({inner.begin(), inner.end()});
  }
}

// The number of records a stream takes, so that they are allocated once.
struct Measure {
  size_t records = 0;

  void leaf(const TokenTree&) { ++records; }
  void open(const TokenTree&) { ++records; }
  void close() { ++records; }
};

struct Write {
  Owner& owner;

  void leaf(const TokenTree& t) { write_tree(owner, t); }
  void open(const TokenTree& t) {
    VireoOutToken r = record(VIREO_OUT_OPEN, t.span);
    r.delimiter = static_cast<uint8_t>(t.delimiter);
    owner.records.push_back(r);
  }
  void close() { owner.records.push_back(record(VIREO_OUT_CLOSE, Span{})); }
};

// Both passes take the same walk, and each count in Measure matches one push in Write: `a (b c) d`
// gives a, open, b, c, close, d, so 6 records.
void write_stream(Owner& owner, const TokenStream& stream) {
  Measure measure;
  walk(stream, measure);
  owner.records.reserve(measure.records);
  Write write{owner};
  walk(stream, write);
}

// Stores the pointer without copying, so the text must outlive the result. The owner stays null,
// which leaves release nothing to delete.
void fail_with_static(VireoResult* out, const char* message, size_t len) noexcept {
  *out = VireoResult{};
  out->status = VIREO_STATUS_FAILED;
  out->message = message;
  out->message_len = len;
}

}  // namespace

TokenStream from_host(const VireoHost* source, VireoInStream in) {
  const GroupSource contents{source, fetch_from_host};
  size_t group_count = 0;
  // Counted ahead because HostGroups takes its size before the first group is made.
  for (size_t i = 0; i < in.len; ++i) group_count += in.tokens[i].tag == VIREO_GROUP;
  HostGroups groups(group_count);
  TokenStream out;
  out.reserve(in.len);
  for (size_t i = 0; i < in.len; ++i) {
    const VireoInToken& r = in.tokens[i];
    Span span{r.span};
    if (r.tag == VIREO_GROUP) {
      // The mask keeps the code within 0 to 3 before the cast; a 4 would become 0.
      out.push(groups.make(static_cast<Delimiter>(r.delimiter & 3), span, r.handle, contents));
      continue;
    }
    TokenTree t;
    t.span = span;
    // This handle is what later lets write_tree send the token back as it came.
    t.host = r.handle;
    switch (r.tag) {
      case VIREO_IDENT:
        t.kind = TokenKind::Ident;
        t.text = Str(r.text, r.text_len);
        break;
      case VIREO_PUNCT:
        t.kind = TokenKind::Punct;
        t.ch = static_cast<char>(r.ch);
        t.spacing = r.spacing == VIREO_JOINT ? Spacing::Joint : Spacing::Alone;
        break;
      // Any tag other than group, ident or punct is read as a literal.
      default:
        t.kind = TokenKind::Literal;
        t.text = Str(r.text, r.text_len);
        break;
    }
    out.push(vireo::move(t));
  }
  return out;
}

void deliver(Expansion expansion, VireoResult* out) {
  // The box frees the Owner if write_stream throws. The expansion is moved in before any pointer
  // is taken, because the records and message must view memory that outlives this call.
  Box<Owner> owner = box(Owner());
  if (expansion.failed) {
    owner->message = vireo::move(expansion.message);
    out->status = VIREO_STATUS_FAILED;
    out->message = owner->message.data();
    out->message_len = owner->message.size();
  } else {
    owner->tokens = vireo::move(expansion.tokens);
    write_stream(*owner, owner->tokens);
    out->status = VIREO_STATUS_OK;
    out->tokens = owner->records.data();
    out->len = owner->records.size();
  }
  // Last, once nothing more can throw: from here the result alone owns the memory.
  out->owner = owner.release();
}

// Must run inside a catch handler, as the bare `throw` below rethrows the exception in flight only
// to sort it by type.
void deliver_current_exception(VireoResult* out) noexcept {
  release(out);
  // Fixed texts only: this path must not allocate.
  try {
    throw;
  } catch (const HostFailure& failure) {
    Str m = failure.what;
    fail_with_static(out, m.data(), m.size());
  } catch (const std::bad_alloc&) {
    static constexpr Str m = "vireo_macros ran out of memory during this expansion";
    fail_with_static(out, m.data(), m.size());
  } catch (...) {
    static constexpr Str m = "vireo_macros failed internally during this expansion";
    fail_with_static(out, m.data(), m.size());
  }
}

void release(VireoResult* result) noexcept {
  if (result == nullptr) return;
  // Ends the life of the records, texts and message together. Deleting null does nothing, and the
  // reset below makes a second release of the same result harmless.
  delete static_cast<Owner*>(result->owner);
  *result = VireoResult{};
}

}  // namespace vireo

extern "C" void vireo_release(VireoResult* result) { vireo::release(result); }
