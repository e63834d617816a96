#include "host/bridge.hpp"

#include <deque>
#include <exception>
#include <memory>
#include <new>
#include <vector>

namespace vireo {
namespace {

// Everything the records of one result point into.
struct Owner {
  TokenStream tokens;               // keeps the texts the records view
  std::deque<std::string> values;   // decoded values of made string literals
  std::vector<VireoOutToken> records;
  std::string message;
};

VireoOutToken record(uint8_t op, Span span) {
  VireoOutToken r{};
  r.op = op;
  r.span = span.id;
  return r;
}

void set_text(VireoOutToken& r, std::string_view text) {
  r.text = text.data();
  r.text_len = static_cast<uint32_t>(text.size());
}

unsigned hex_value(char c) {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  return static_cast<unsigned>((c | 0x20) - 'a' + 10);
}

void append_utf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// Undoes the escaping of TokenTree::string_literal, which is the only maker
// of LiteralMake::String trees, so only its escapes can occur.
std::string made_string_value(std::string_view repr) {
  std::string value;
  std::string_view body = repr.substr(1, repr.size() - 2);
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 == body.size()) {
      value += body[i];
      continue;
    }
    char e = body[++i];
    switch (e) {
      case '0': value += '\0'; break;
      case 't': value += '\t'; break;
      case 'r': value += '\r'; break;
      case 'n': value += '\n'; break;
      case 'u': {
        uint32_t c = 0;
        for (i += 2; i < body.size() && body[i] != '}'; ++i) c = c * 16 + hex_value(body[i]);
        append_utf8(value, c);
        break;
      }
      default: value += e; break;
    }
  }
  return value;
}

void write_tree(Owner& owner, const TokenTree& t) {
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
        set_text(r, owner.values.emplace_back(made_string_value(t.text)));
        owner.records.push_back(r);
      } else {
        VireoOutToken r = record(VIREO_OUT_LITERAL, t.span);
        set_text(r, t.text);
        owner.records.push_back(r);
      }
      break;
    }
    case TokenKind::Group: break;  // handled by write_stream
  }
}

// Iterative, so that a deeply nested tree the core built cannot exhaust the
// stack on its way out.
void write_stream(Owner& owner, const TokenStream& stream) {
  struct Level {
    const TokenTree* next;
    const TokenTree* end;
  };
  std::vector<Level> stack{{stream.begin(), stream.end()}};
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.end) {
      stack.pop_back();
      if (!stack.empty()) owner.records.push_back(record(VIREO_OUT_CLOSE, Span{}));
      continue;
    }
    const TokenTree& t = *level.next++;
    if (t.kind != TokenKind::Group || t.host != no_host) {
      write_tree(owner, t);
      continue;
    }
    VireoOutToken open = record(VIREO_OUT_OPEN, t.span);
    open.delimiter = static_cast<uint8_t>(t.delimiter);
    owner.records.push_back(open);
    const TokenStream& inner = t.stream();
    stack.push_back({inner.begin(), inner.end()});
  }
}

void fail_with_static(VireoResult* out, const char* message, size_t len) noexcept {
  *out = VireoResult{};
  out->status = VIREO_STATUS_FAILED;
  out->message = message;
  out->message_len = len;
}

}  // namespace

void deliver(Expansion expansion, VireoResult* out) {
  auto owner = std::make_unique<Owner>();
  if (auto* failed = std::get_if<FailedExpansion>(&expansion)) {
    owner->message = std::move(failed->message);
    out->status = VIREO_STATUS_FAILED;
    out->message = owner->message.data();
    out->message_len = owner->message.size();
  } else {
    owner->tokens = std::move(std::get<TokenStream>(expansion));
    write_stream(*owner, owner->tokens);
    out->status = VIREO_STATUS_OK;
    out->tokens = owner->records.data();
    out->len = owner->records.size();
  }
  out->owner = owner.release();
}

void deliver_current_exception(VireoResult* out) noexcept {
  release(out);
  // Fixed texts only: this path must not allocate.
  try {
    throw;
  } catch (const HostFailure& failure) {
    std::string_view m = failure.what;
    fail_with_static(out, m.data(), m.size());
  } catch (const std::bad_alloc&) {
    static constexpr std::string_view m = "vireo_macros ran out of memory during this expansion";
    fail_with_static(out, m.data(), m.size());
  } catch (...) {
    static constexpr std::string_view m = "vireo_macros failed internally during this expansion";
    fail_with_static(out, m.data(), m.size());
  }
}

void release(VireoResult* result) noexcept {
  if (result == nullptr) return;
  delete static_cast<Owner*>(result->owner);
  *result = VireoResult{};
}

}  // namespace vireo

extern "C" void vireo_release(VireoResult* result) { vireo::release(result); }
