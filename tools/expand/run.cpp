#include "tools/expand/run.hpp"

#include <stdexcept>

#include "host/lex/lexer.hpp"
#include "tools/expand/cfg_filter.hpp"
#include "tools/expand/diagnostic.hpp"
#include "tools/expand/printer.hpp"
#include "tools/expand/splice.hpp"
#include "tools/expand/token_listing.hpp"
#include "tools/expand/walk.hpp"

namespace vireo::expand {
namespace {

Outcome usage_error(std::string message) {
  return Outcome{"", "vireo-expand: " + message + "\n", status_usage};
}

// The lexer's refusal, with its position; the host only says it failed.
Outcome lex_failure(const Options& options, const SourceFile& file) {
  LexResult lexed = lex_file(file.text, options.edition);
  const LexError* e = std::get_if<LexError>(&lexed);
  if (e == nullptr) return usage_error("the host refused tokens that lex");
  SourceError error{file.name, e->message, true, LineColumn{e->line, e->column}, e->offset};
  return Outcome{"", render(error, file.text), status_usage};
}

std::string header(const SourceFile& file, const Expansion& e) {
  LineColumn at = line_column(file, e.range.begin);
  std::string out = "// expansion of " + e.label + " at " + file.name + ":" +
                    std::to_string(at.line) + ":" + std::to_string(at.column);
  if (!e.function.empty()) out += " (fn " + e.function + ")";
  return out + (e.tokens ? "\n" : ": failed\n");
}

std::string shown_code(const Options& options, const SourceFile& file,
                       const std::vector<Expansion>& shown, const standalone::Host& host) {
  std::string out;
  for (const Expansion& e : shown) {
    if (options.tokens) {
      out += header(file, e);
      if (e.tokens) out += list_tokens(*e.tokens, host);
    } else if (e.tokens) {
      if (!out.empty()) out += '\n';
      out += print_code(*e.tokens) + "\n";
    }
  }
  return out;
}

}  // namespace

std::vector<Expansion> expand_sites(const TokenStream& tokens, const Options& options,
                                    standalone::Host& host, const Bindings& bindings) {
  Expander expander(host, bindings);
  std::vector<Expansion> found;
  auto load = [&host](const TokenTree& group) { return host.contents(group); };
  auto step = [&](const TokenStream& level, size_t i) -> size_t {
    std::optional<Site> site = site_at(level, i, bindings);
    if (!site) return attributes_end(level, i) - i;
    Expansion e{site->label,
                site->function,
                expander.range_of(level[site->begin], level[site->end - 1], Range{}),
                expander.expand(*site, Range{}),
                {}};
    e.diagnostics = expander.take_diagnostics();
    if (e.tokens && options.filter_cfg) e.tokens = filter_cfg(*e.tokens, options.cfgs);
    found.push_back(std::move(e));
    return site->end - i;
  };
  visit(tokens, step, load);
  return found;
}

Outcome run(const Options& options, const SourceFile& file) {
  auto bindings = Bindings::make(options.runtime, options.aliases);
  if (auto* message = std::get_if<std::string>(&bindings)) return usage_error(*message);
  standalone::Host host;
  TokenStream tokens;
  try {
    tokens = host.stream_file(file.text, options.edition);
  } catch (const std::runtime_error&) {
    return lex_failure(options, file);
  }
  std::vector<Expansion> all = expand_sites(tokens, options, host, std::get<Bindings>(bindings));
  std::vector<Expansion> shown;
  for (Expansion& e : all) {
    if (!options.only || e.function == *options.only) shown.push_back(std::move(e));
  }
  if (options.only && shown.empty()) {
    return usage_error("no function `" + *options.only + "` under an entry attribute in " +
                       file.name);
  }
  Outcome outcome;
  for (const Expansion& e : shown) {
    for (const Diagnostic& d : e.diagnostics) outcome.err += render(file, d);
    if (!e.diagnostics.empty()) outcome.status = status_errors;
  }
  bool whole_file = !options.tokens && !options.only;
  outcome.out = whole_file ? splice(file, shown) : shown_code(options, file, shown, host);
  return outcome;
}

}  // namespace vireo::expand
