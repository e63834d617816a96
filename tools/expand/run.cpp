/*
 * Turns one source file and its options into an output text, an error text and an exit status.
 * Control passes from lexing through collecting the file's `use` bindings, expanding each site to
 * printed text and choosing which sites to show, to rendering diagnostics and splicing or listing
 * the code. The bindings have to be collected before expansion, because attribute sites are
 * recognised through them. Bad options or text that does not lex end the run early with the usage
 * status, while a failed expansion just leaves its site without code and the remaining sites go
 * on.
 */
#include "tools/expand/run.hpp"

#include <stdexcept>

#include <utility>
#include "host/base/arena.hpp"

#include "standalone/lex/lexer.hpp"
#include "tools/expand/diagnostic.hpp"
#include "tools/expand/doc_comment.hpp"
#include "tools/expand/printer.hpp"
#include "tools/expand/token_listing.hpp"
#include "tools/expand/use_bindings.hpp"
#include "tools/expand/walk.hpp"

namespace vireo::expand {
namespace {

// The lexer's refusal, with its position; the host only says it failed.
Outcome lex_failure(const SourceFile& file, Edition edition) {
  LexResult lexed = lex_file(file.text, edition);
  // Reached when the host threw for a text that this second lexing accepts: there is no position
  // to point at, so only a message goes out.
  if (lexed.ok()) return usage_error("the host refused tokens that lex");
  const LexError& e = lexed.error();
  SourceError error{file.name, std::string(e.message), true, LineColumn{e.line, e.column},
                    e.offset};
  return Outcome{"", render(error, file.text), status_usage};
}

std::string header(const SourceFile& file, const Expansion& e) {
  LineColumn at = line_column(file, e.range.begin);
  std::string out = "// expansion of " + e.label + " at " + file.name + ":" +
                    std::to_string(at.line) + ":" + std::to_string(at.column);
  if (!e.function.empty()) out += " (fn " + e.function + ")";
  return out + (e.code ? "\n" : ": failed\n");
}

// `i` must be at the `#` of an attribute, with its bracket group at `i + 1`. The diagnostic is a
// warning, so it does not change the exit status.
Diagnostic unresolved(const TokenStream& level, size_t i, const Expander& expander) {
  std::string path = print_inline(TokenStream({level[i], level[i + 1]}));
  return Diagnostic{"`" + path + "` names no entry that this file binds; it is left as written",
                    expander.range_of(level[i], level[i + 1], Range{}), true};
}

// A failed expansion still gets its header in a token listing but is skipped as code. Codes `a`
// and `b` come out as "a\n\nb\n", with a blank line between them.
std::string shown_code(bool tokens, const SourceFile& file, const std::vector<Expansion>& shown) {
  std::string out;
  for (const Expansion& e : shown) {
    if (tokens) {
      out += header(file, e);
      if (e.code) out += *e.code;
    } else if (e.code) {
      if (!out.empty()) out += '\n';
      out += *e.code + "\n";
    }
  }
  return out;
}

}  // namespace

Outcome usage_error(std::string message) {
  return Outcome{"", "vireo-expand: " + message + "\n", status_usage};
}

std::variant<TokenStream, Outcome> lex_source(standalone::Host& host, const SourceFile& file,
                                              Edition edition) {
  try {
    return host.stream_file(file.text, edition);
  } catch (const std::runtime_error&) {
    return lex_failure(file, edition);
  }
}

SitePrinter site_printer(bool tokens, const standalone::Host& host, const SourceFile& file) {
  // The host is captured by reference, so it must outlive the printer.
  if (tokens) return [&host](const TokenStream& t) { return list_tokens(t, host); };
  return [docs = doc_origin(host, file.text)](const TokenStream& t) { return print_code(t, docs); };
}

FileExpansions expand_sites(const TokenStream& tokens, const std::optional<CfgSet>& cfg,
                            standalone::Host& host, const Bindings& bindings,
                            const SitePrinter& print) {
  Expander expander(host, bindings);
  FileExpansions found;
  // Returns how many tokens from `i` it has dealt with; 0 when nothing of interest starts there.
  auto step = [&](const TokenStream& level, size_t i) -> size_t {
    // A macro definition is passed over whole, so entries written in its body are not expanded.
    if (size_t end = macro_definition_end(level, i); end > i) return end - i;
    std::optional<Site> site = site_at(level, i, bindings);
    size_t attrs_end = attributes_end(level, i);
    std::optional<std::string> outside =
        cfg && attrs_end > i ? false_cfg(level, i, attrs_end, *cfg) : std::nullopt;
    if (!site && outside) {  // not in the build: nothing in it is read
      return extent_end(level, attrs_end, Extent::Statement) - i;
    }
    if (!site) {
      // Only the attributes are counted, two tokens each (`#` and its brackets), which leaves the
      // item after them to the walk.
      size_t end = attrs_end;
      for (size_t k = i; k < end; k += 2) {
        if (looks_like_entry(level, k, bindings)) {
          found.warnings.push_back(unresolved(level, k, expander));
        }
      }
      return end - i;
    }
    Expansion e{site->label,
                site->function,
                expander.range_of(level[site->begin], level[site->end - 1], Range{}),
                std::nullopt,
                {},
                site->kind == SiteKind::Attribute};
    // The code is made empty rather than left unset, since unset code means a failed expansion.
    // The site is still recorded, so that `run` can name the cfg that excludes it.
    if (outside) {
      e.outside = std::move(*outside);
      e.code.emplace();
      found.sites.push_back(std::move(e));
      return site->end - i;
    }
    {
      // Filtering and printing have to happen inside this block: `out` is destroyed before the
      // arena, and only the printed string leaves.
      ScratchArena trees;  // the expansion's, gone once it is printed
      std::optional<TokenStream> out = expander.expand(*site, Range{});
      if (out && cfg) out = filter_cfg(*out, *cfg);
      if (out) e.code = print(*out);
    }
    e.diagnostics = expander.take_diagnostics();
    found.sites.push_back(std::move(e));
    return site->end - i;
  };
  visit(tokens, step, group_loader(host));
  return found;
}

void report(const SourceFile& file, const std::vector<Expansion>& shown,
            const std::vector<Diagnostic>& warnings, Outcome& outcome) {
  for (const Diagnostic& w : warnings) outcome.err += render(file, w);
  for (const Expansion& e : shown) {
    for (const Diagnostic& d : e.diagnostics) {
      outcome.err += render(file, d);
      if (!d.warning) outcome.status = status_errors;
    }
  }
}

std::string print_output(const SourceFile& file, std::vector<Expansion> shown,
                         const Printing& printing, std::string& err) {
  if (printing.tokens || !printing.whole_file) {
    std::string out = shown_code(printing.tokens, file, shown);
    // Token listings and empty text never reach the formatter.
    bool any_code = !printing.tokens && !out.empty();
    if (any_code && printing.readable) out = printing.readable->format(std::move(out), err);
    return with_line_ends_of(file, std::move(out));
  }
  // Each expansion's code is moved, never copied: a large file's take a few
  // times its size.
  std::vector<std::string> code(shown.size());
  std::vector<std::string> items;
  // Runs parallel to `items`, which holds only the item expansions that have code; `code` is
  // indexed like `shown`.
  std::vector<size_t> depths;  // how deep each item stands, in levels of four spaces
  for (size_t i = 0; i < shown.size(); ++i) {
    if (!shown[i].code) continue;
    if (shown[i].item) {
      items.push_back(std::move(*shown[i].code));
      std::string_view indent = indentation_at(file.text, shown[i].range.begin);
      bool spaces = indent.find_first_not_of(' ') == std::string_view::npos;
      // Eight spaces give depth 2 and six give 1; an indent with a tab in it, or an unknown range,
      // gives 0.
      depths.push_back(spaces && shown[i].range.known ? indent.size() / 4 : 0);
    } else {
      code[i] = std::move(*shown[i].code);
    }
  }
  if (printing.readable) items = printing.readable->format_items(std::move(items), depths, err);
  for (size_t i = 0, k = 0; i < shown.size(); ++i) {
    // Moving the string out left the optional engaged, so this test picks the same sites as the
    // loop above. If sites 0 and 3 are items with code, they take `items[0]` and `items[1]`; the
    // formatter must therefore keep count and order.
    if (shown[i].code && shown[i].item) code[i] = std::move(items[k++]);
    code[i] = with_line_ends_of(file, std::move(code[i]));
  }
  return splice(file, shown, code);
}

Outcome run(const Options& options, const SourceFile& file, Readable* readable) {
  auto made = Bindings::make(options.runtime, options.aliases);
  if (auto* message = std::get_if<std::string>(&made)) return usage_error(*message);
  // A reference into `made`, which `bind_uses` then extends with the file's own bindings.
  Bindings& bindings = std::get<Bindings>(made);
  FileExpansions found;
  {  // the host and the file's trees go before the output is made
    standalone::Host host;
    auto lexed = lex_source(host, file, options.edition);
    if (auto* failed = std::get_if<Outcome>(&lexed)) return std::move(*failed);
    const TokenStream& tokens = std::get<TokenStream>(lexed);
    bind_uses(tokens, group_loader(host), bindings);
    found = expand_sites(tokens, cfg_set_of(options), host, bindings,
                         site_printer(options.tokens, host, file));
  }
  std::vector<Expansion> shown;
  std::string outside;  // the cfg that leaves the function asked for out
  for (Expansion& e : found.sites) {
    // Without a requested function, sites outside the build are shown too, with their empty code.
    // With one, they are set aside, and the cfg matters only if no other site of that name is
    // left.
    if (options.only && e.function == *options.only && !e.outside.empty()) {
      outside = e.outside;
    } else if (!options.only || e.function == *options.only) {
      shown.push_back(std::move(e));
    }
  }
  // Has to come before the more general check below, which would also match and hide the reason.
  if (options.only && shown.empty() && !outside.empty()) {
    return usage_error("`" + *options.only + "` is outside the build: its `" + outside +
                       "` does not hold (--cfg or --all-arms shows it)");
  }
  if (options.only && shown.empty()) {
    return usage_error("no function `" + *options.only + "` under an entry attribute in " +
                       file.name);
  }
  Outcome outcome;
  // Diagnostics are rendered while `shown` is still whole, as the next call moves it away; the
  // formatter's messages thus follow them in `err`.
  report(file, shown, found.warnings, outcome);
  Printing printing{!options.tokens && !options.only, options.tokens, readable};
  outcome.out = print_output(file, std::move(shown), printing, outcome.err);
  return outcome;
}

}  // namespace vireo::expand
