#include "host/boundary/bridge.hpp"

#include <cstddef>
#include <new>

#include "host/base/vec.hpp"
#include "host/tokens/tree_walk.hpp"

namespace vireo {

// The codes of host/boundary/abi.h are the values of the core's enums.
#define VIREO_DELIMITER(name, open, close, code) \
  static_assert(code == static_cast<int>(Delimiter::name));
#include "host/tokens/delimiter.def"
#undef VIREO_DELIMITER
static_assert(VIREO_NONE == static_cast<int>(Delimiter::None));
static_assert(VIREO_ALONE == static_cast<int>(Spacing::Alone));
static_assert(VIREO_JOINT == static_cast<int>(Spacing::Joint));
static_assert(VIREO_GROUP == static_cast<int>(TokenKind::Group));
static_assert(VIREO_IDENT == static_cast<int>(TokenKind::Ident));
static_assert(VIREO_PUNCT == static_cast<int>(TokenKind::Punct));
static_assert(VIREO_LITERAL == static_cast<int>(TokenKind::Literal));
// The records' layout, as src/abi.rs declares it for 64-bit targets.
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
  if (host == nullptr || host->fetch_group(host->ctx, handle, &in) != 0) {
    throw HostFailure{"the compiler could not hand over a token group"};
  }
  return from_host(host, in);
}

VireoOutToken record(uint8_t op, Span span) {
  VireoOutToken r{};
  r.op = op;
  r.span = span.id;
  return r;
}

void set_text(VireoOutToken& r, Str text) {
  r.text = text.data();
  r.text_len = static_cast<uint32_t>(text.size());
}

void write_tree(Vec<VireoOutToken>& records, const TokenTree& t) {
  if (t.host != no_host) {
    VireoOutToken r = record(t.respanned ? VIREO_OUT_HOST_AT : VIREO_OUT_HOST, t.span);
    r.handle = t.host;
    records.push_back(r);
    return;
  }
  switch (t.kind) {
    case TokenKind::Ident: {
      VireoOutToken r = record(VIREO_OUT_IDENT, t.span);
      set_text(r, t.text);
      records.push_back(r);
      break;
    }
    case TokenKind::Punct: {
      VireoOutToken r = record(VIREO_OUT_PUNCT, t.span);
      r.ch = static_cast<uint8_t>(t.ch);
      r.spacing = t.spacing == Spacing::Joint ? VIREO_JOINT : VIREO_ALONE;
      records.push_back(r);
      break;
    }
    case TokenKind::Literal: {
      if (t.make == LiteralMake::String) {
        VireoOutToken r = record(VIREO_OUT_STRING, t.span);
        set_text(r, t.text);
        records.push_back(r);
      } else {
        VireoOutToken r = record(VIREO_OUT_LITERAL, t.span);
        set_text(r, t.text);
        records.push_back(r);
      }
      break;
    }
    case TokenKind::Group:
      break;  // handled by write_stream
  }
}

// A group the core built goes out as its records, open and close around
// its trees'; every other tree (a host group among them) as one record.
bool goes_out_whole(const TokenTree& t) { return t.kind != TokenKind::Group || t.host != no_host; }

// The number of records a stream takes, so that they are allocated once.
struct Measure {
  size_t records = 0;

  // A group's close is counted with its open.
  WalkStep tree(const TokenTree& t, WalkLevel&, size_t) {
    if (goes_out_whole(t)) {
      ++records;
      return WalkStep::Over;
    }
    records += 2;
    return WalkStep::Into;
  }
  void leave(const TokenTree&, WalkLevel&) {}
};

struct Write {
  Vec<VireoOutToken>& records;

  WalkStep tree(const TokenTree& t, WalkLevel&, size_t) {
    if (goes_out_whole(t)) {
      write_tree(records, t);
      return WalkStep::Over;
    }
    VireoOutToken r = record(VIREO_OUT_OPEN, t.span);
    r.delimiter = static_cast<uint8_t>(t.delimiter);
    records.push_back(r);
    return WalkStep::Into;
  }
  void leave(const TokenTree&, WalkLevel&) { records.push_back(record(VIREO_OUT_CLOSE, Span{})); }
};

// In output order, and iterative, so that a deeply nested tree the core
// built cannot exhaust the stack on its way out.
void write_stream(Vec<VireoOutToken>& records, const TokenStream& stream) {
  Measure measure;
  walk_trees(stream, measure);
  records.reserve(measure.records);
  Write write{records};
  walk_trees(stream, write);
}

void fail_with_static(VireoResult* out, const char* message, size_t len) noexcept {
  *out = VireoResult{};
  out->status = VIREO_STATUS_FAILED;
  out->message = message;
  out->message_len = len;
}

}  // namespace

TokenStream from_host(const VireoHost* source, VireoInStream in) {
  const GroupSource contents{source, fetch_from_host};
  TokenStream out;
  out.reserve(in.len);
  for (size_t i = 0; i < in.len; ++i) {
    const VireoInToken& r = in.tokens[i];
    Span span{r.span};
    if (r.tag == VIREO_GROUP) {
      out.push(
          TokenTree::host_group(static_cast<Delimiter>(r.delimiter & 3), span, r.handle, contents));
      continue;
    }
    TokenTree t;
    t.span = span;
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
      default:
        t.kind = TokenKind::Literal;
        t.text = Str(r.text, r.text_len);
        break;
    }
    out.push(vireo::move(t));
  }
  return out;
}

// The records, the message and the texts they view are all in `arena`.
void deliver(const Expansion& expansion, Arena* arena, VireoResult* out) {
  if (expansion.failed) {
    out->status = VIREO_STATUS_FAILED;
    out->message = expansion.message.data();
    out->message_len = expansion.message.size();
  } else {
    Vec<VireoOutToken> records;
    write_stream(records, expansion.tokens);
    out->status = VIREO_STATUS_OK;
    out->tokens = records.data();
    out->len = records.size();
  }
  out->owner = arena;
}

void deliver_current_exception(Arena* arena, VireoResult* out) noexcept {
  if (arena != nullptr) Arena::free(arena);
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
  if (result->owner != nullptr) Arena::free(static_cast<Arena*>(result->owner));
  *result = VireoResult{};
}

}  // namespace vireo

extern "C" void vireo_release(VireoResult* result) { vireo::release(result); }
