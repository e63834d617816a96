/*
 * Expands a site through the host, then searches the output for further sites and expands those
 * too. expand and expand_within call each other, passing down a round number that limits the
 * nesting and the range of the enclosing call. Problems are collected in `diagnostics_` and do not
 * stop the walk: a nested site that fails stays as written.
 */
#include "tools/expand/expander.hpp"

#include <algorithm>
#include <utility>

#include "standalone/compile_errors.hpp"
#include "tools/expand/walk.hpp"

namespace vireo::expand {

Range Expander::range_of(const TokenTree& first, const TokenTree& last, Range fallback) const {
  auto a = host_.position(first.span);
  auto b = host_.position(last.span);
  // Tokens without a position, or a last one that ends before the first starts, would give no
  // usable range.
  if (!a || !b || b->offset + b->length < a->offset) return fallback;
  return Range{a->offset, b->offset + b->length, true};
}

standalone::Expanded Expander::run(const Site& site) {
  if (site.kind == SiteKind::Attribute) {
    return host_.expand_attribute(site.entry->attribute, site.args, site.input);
  }
  return host_.expand_function(site.entry->function, site.input);
}

// An error's start span picks the line and column; the call site stands
// for the whole invocation.
void Expander::report_compile_errors(const TokenStream& output, Range call) {
  for (const standalone::CompileError& e : standalone::compile_errors(output)) {
    auto start = host_.position(e.start);
    if (!start) {
      diagnostics_.push_back(Diagnostic{e.message, call});
      continue;
    }
    auto end = host_.position(e.end);
    // The end can only extend the range: a start at 40 of length 2 and an end at 50 of length 1
    // give 40 to 51, while an end at 30 leaves 40 to 42.
    uint32_t stop = start->offset + start->length;
    if (end && end->offset + end->length > stop) stop = end->offset + end->length;
    diagnostics_.push_back(Diagnostic{e.message, Range{start->offset, stop, true}});
  }
}

std::optional<TokenStream> Expander::expand(const Site& site, Range outer, uint32_t round) {
  Range call = range_of(*site.first, *site.last, outer);
  // Tested before the host runs, so a macro that keeps emitting itself ends here with a
  // diagnostic.
  if (round >= max_rounds) {
    diagnostics_.push_back(Diagnostic{
        "expansions nest more than " + std::to_string(max_rounds) + " deep at `" + site.label + "`",
        call});
    return std::nullopt;
  }
  standalone::Expanded out = run(site);
  if (out.failed) {
    diagnostics_.push_back(Diagnostic{out.message, call});
    return std::nullopt;
  }
  // Compile errors in the output are reported, but the output is still kept and expanded further.
  report_compile_errors(out.tokens, call);
  return expand_within(out.tokens, call, round + 1);
}

TokenStream Expander::expand_within(const TokenStream& stream, Range call, uint32_t round) {
  return rewrite(stream, [&](const TokenStream& level, size_t i, TokenStream& out) -> Taken {
    std::optional<Site> site = site_at(level, i, bindings_);
    if (!site) {
      // Attributes or a macro definition are copied whole and skipped, so a site written inside a
      // definition is not expanded.
      size_t skip = std::max(attributes_end(level, i),  // attributes hold no sites
                             macro_definition_end(level, i));
      for (size_t k = i; k < skip; ++k) out.push(level[k]);
      return Taken{skip - i, false};
    }
    std::optional<TokenStream> expanded = expand(*site, call, round);
    if (!expanded) {  // left as written
      for (size_t k = site->begin; k < site->end; ++k) out.push(level[k]);
      return Taken{site->end - site->begin, false};
    }
    // The recursive call has already expanded the sites nested in this output.
    out.append(std::move(*expanded));
    return Taken{site->end - site->begin, true};
  });
}

}  // namespace vireo::expand
