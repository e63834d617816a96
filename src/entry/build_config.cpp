#include "src/entry/build_config.hpp"

#include "host/base/string.hpp"
#include "src/entry/configuration.hpp"
#include "src/entry/lower_case.hpp"
#include "src/messages.hpp"

namespace vireo::entry {
namespace {

using Setter = Result<Unit> (Configuration::*)(Lit, Span);

struct Key {
  Str name;
  Setter setter;  // null: the key is refused with its own message
};

// The option keys, then `core_threads`, an old name that gets a hint.
constexpr Key keys[] = {
#define VIREO_OPTION_KEY(name, setter) {#name, &Configuration::setter},
#include "src/entry/option_keys.def"
    {"core_threads", nullptr},
};

bool is_option_key(Str name) {
  for (const Key& k : keys) {
    if (k.setter != nullptr && k.name == name) return true;
  }
  return false;
}

// "`flavor`, `worker_threads`, ...": the keys for a message.
String key_list() {
  String out;
  for (const Key& k : keys) {
    if (k.setter == nullptr) continue;
    if (!out.empty()) out += ", ";
    out.append("`").append(k.name).append("`");
  }
  return out;
}

// worker_threads = 4
// ^~~~~~~~~~~~~~ ^ ^ a single identifier, any case, and one literal.
Result<Unit> read_name_value(Configuration& config, const Meta& item) {
  const TokenTree* ident = item.path.single_ident();
  if (ident == nullptr) return fail_over(item.tokens, Message::must_have_ident);
  String key = to_lower(ident->text);
  // The value is checked before the key: `foo = bar` is not a literal.
  Option<Lit> lit = single_lit(item.value.tokens);
  if (!lit) return fail_over(item.value.tokens, Message::must_be_literal);
  for (const Key& k : keys) {
    if (k.name != key) continue;
    if (k.setter == nullptr) return fail_over(item.tokens, Message::core_threads_renamed);
    Span span = lit->span;
    return (config.*k.setter)(vireo::move(*lit), span);
  }
  return fail_over(item.tokens, Message::unknown_key, {{"name", key}, {"keys", key_list()}});
}

// multi_thread
// ^~~~~~~~~~~~ never valid; the message says what to write instead.
Failed bare_path_error(const Configuration& config, const Path& path) {
  const TokenTree* ident = path.single_ident();
  if (ident == nullptr) return fail_over(path.tokens, Message::must_have_ident);
  String name = to_lower(ident->text);
  auto is_any = [&](std::initializer_list<Str> names) {
    for (Str n : names) {
      if (n == name) return true;
    }
    return false;
  };
  if (is_any({"threaded_scheduler", "multi_thread"})) {
    return fail_over(path.tokens, Message::bare_multi_thread,
                     {{"macro_name", config.macro_name()}});
  }
  if (is_any({"basic_scheduler", "current_thread", "single_threaded"})) {
    return fail_over(path.tokens, Message::bare_current_thread,
                     {{"macro_name", config.macro_name()}});
  }
  if (is_option_key(name))
    return fail_over(path.tokens, Message::requires_argument, {{"name", name}});
  return fail_over(path.tokens, Message::unknown_bare_path, {{"name", name}, {"keys", key_list()}});
}

Result<Unit> read_item(Configuration& config, const Meta& item) {
  switch (item.kind) {
    case MetaKind::NameValue:
      return read_name_value(config, item);
    case MetaKind::Path:
      return bare_path_error(config, item.path);
    case MetaKind::List:
      break;
  }
  return fail_over(item.tokens, Message::unknown_list);
}

}  // namespace

Result<FinalConfig> build_config(const ItemFn& input, Vec<Meta> args, bool is_test,
                                 bool rt_multi_thread) {
  if (!input.sig.async_token) {
    return fail_at(input.sig.fn_token.span, Message::async_missing);
  }
  Configuration config(is_test, rt_multi_thread);
  for (const Meta& item : args) VIREO_CHECK(read_item(config, item));
  return config.build();
}

}  // namespace vireo::entry
