#include "src/entry/build_config.hpp"

#include "host/base/string.hpp"
#include "src/entry/configuration.hpp"
#include "src/entry/lower_case.hpp"
#include "src/messages.hpp"

namespace vireo::entry {
namespace {

using Setter = Result<Unit> (Configuration::*)(const Lit&, Span);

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

// "`flavor`, `worker_threads`, ...": the keys for a message, spelt when the
// core is compiled.
constexpr char key_names[] =
#define VIREO_OPTION_KEY(name, setter) ", `" #name "`"
#include "src/entry/option_keys.def"
    ;
constexpr Str key_list(key_names + 2, sizeof(key_names) - 3);

// Matches exactly, so the caller must pass a name already in lower case. A key with a null setter
// counts as no option.
bool is_option_key(Str name) {
  for (const Key& k : keys) {
    if (k.setter != nullptr && k.name == name) return true;
  }
  return false;
}

bool is_any(Str name, std::initializer_list<Str> names) {
  for (Str n : names) {
    if (n == name) return true;
  }
  return false;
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
    return (config.*k.setter)(*lit, lit->span);
  }
  return fail_over(item.tokens, Message::unknown_key, {{"name", key}, {"keys", key_list}});
}

// multi_thread
// ^~~~~~~~~~~~ never valid; the message says what to write instead. Out of
// line, as every way through it is an error.
VIREO_ERROR_PATH Failed bare_path_error(const Configuration& config, const Path& path) {
  const TokenTree* ident = path.single_ident();
  if (ident == nullptr) return fail_over(path.tokens, Message::must_have_ident);
  String name = to_lower(ident->text);
  if (is_any(name, {"threaded_scheduler", "multi_thread"})) {
    return fail_over(path.tokens, Message::bare_multi_thread,
                     {{"macro_name", config.macro_name()}});
  }
  if (is_any(name, {"basic_scheduler", "current_thread", "single_threaded"})) {
    return fail_over(path.tokens, Message::bare_current_thread,
                     {{"macro_name", config.macro_name()}});
  }
  if (is_option_key(name))
    return fail_over(path.tokens, Message::requires_argument, {{"name", name}});
  return fail_over(path.tokens, Message::unknown_bare_path, {{"name", name}, {"keys", key_list}});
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

Result<Unit> build_config(const ItemFn& input, Vec<Meta> args, bool is_test, bool rt_multi_thread,
                          FinalConfig& out) {
  if (!input.sig.async_token) return fail_at(input.sig.fn_token.span, Message::async_missing);
  Configuration config(is_test, rt_multi_thread);
  for (const Meta& item : args) VIREO_CHECK(read_item(config, item));
  return vireo::move(config).build(out);
}

}  // namespace vireo::entry
