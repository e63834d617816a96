#include "src/entry/literal_readers.hpp"

#include "src/messages.hpp"

namespace vireo::entry {
namespace {

Failed wrong_kind(Message id, Span span, Str field) {
  return fail_at(span, id, {{"field", field}});
}

}  // namespace

Result<Unit> parse_int(const Lit& value, Span span, Str field, uint64_t& out) {
  if (value.kind != LitKind::Int) return wrong_kind(Message::not_integer, span, field);
  Result<uint64_t, Str> number = int_value(value);
  if (!number.ok()) {
    return fail_at(span, Message::bad_integer, {{"field", field}, {"error", number.error()}});
  }
  out = *number;
  return Unit{};
}

Result<Unit> parse_string(const Lit& value, Span span, Str field, String& out) {
  if (value.kind == LitKind::Verbatim) {
    out = String(value.text);
    return Unit{};
  }
  Option<String> text;
  if (value.kind == LitKind::Str) text = string_value(value);
  if (!text) return wrong_kind(Message::not_string, span, field);
  out = vireo::move(*text);
  return Unit{};
}

Result<Unit> parse_bool(const Lit& value, Span span, Str field, bool& out) {
  if (value.kind != LitKind::Bool) return wrong_kind(Message::not_bool, span, field);
  out = value.text == "true";
  return Unit{};
}

// "vireo::inner"
// Whatever goes wrong inside the string (no tokens, no path, leftovers, a
// suffix after the closing quote, a path longer than `max_path_text`), the
// user sees the one message that quotes the string.
Result<Unit> parse_path(const Lit& value, Span span, Str field, Option<Path>& out) {
  Option<String> text;
  if (value.kind == LitKind::Str) text = string_value(value);
  if (!text) return wrong_kind(Message::not_path, span, field);
  if (lit_suffix(value).empty() && text->size() <= max_path_text) {
    Result<Path> path = path_from_str(*text, span);
    if (path.ok()) {
      out.emplace(vireo::move(path).value());
      return Unit{};
    }
  }
  return fail_at(span, Message::bad_path, {{"field", field}, {"value", *text}});
}

}  // namespace vireo::entry
