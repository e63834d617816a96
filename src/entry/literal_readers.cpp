#include "src/entry/literal_readers.hpp"

#include "src/messages.hpp"

namespace vireo::entry {
namespace {

Failed wrong_kind(Message id, Span span, Str field) {
  return fail_at(span, id, {{"field", field}});
}

}  // namespace

Result<uint64_t> parse_int(const Lit& value, Span span, Str field) {
  if (value.kind != LitKind::Int) return wrong_kind(Message::not_integer, span, field);
  Result<uint64_t, Str> number = int_value(value);
  if (!number.ok()) {
    return fail_at(span, Message::bad_integer, {{"field", field}, {"error", number.error()}});
  }
  return *number;
}

Result<String> parse_string(const Lit& value, Span span, Str field) {
  if (value.kind == LitKind::Verbatim) return String(value.text);
  Option<String> text;
  if (value.kind == LitKind::Str) text = string_value(value);
  if (!text) return wrong_kind(Message::not_string, span, field);
  return vireo::move(*text);
}

Result<bool> parse_bool(const Lit& value, Span span, Str field) {
  if (value.kind != LitKind::Bool) return wrong_kind(Message::not_bool, span, field);
  return value.text == "true";
}

// "vireo::inner"
// Whatever goes wrong inside the string (no tokens, no path, leftovers, a
// suffix after the closing quote, a path longer than `max_path_text`), the
// user sees the one message that quotes the string.
Result<Path> parse_path(const Lit& value, Span span, Str field) {
  Option<String> text;
  if (value.kind == LitKind::Str) text = string_value(value);
  if (!text) return wrong_kind(Message::not_path, span, field);
  // The one message that quotes the string, whatever went wrong inside it.
  auto unusable = [&] {
    return fail_at(span, Message::bad_path, {{"field", field}, {"value", *text}});
  };
  if (!lit_suffix(value).empty() || text->size() > max_path_text) return unusable();
  Result<Path> path = path_from_str(*text, span);
  if (!path.ok()) return unusable();
  return vireo::move(path).value();
}

}  // namespace vireo::entry
