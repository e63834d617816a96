/*
 * Dumps tokens through the host, supplying each span's text: line:column, or call-site when the
 * host has no position for it.
 */
#include "tools/expand/token_listing.hpp"

namespace vireo::expand {

std::string list_tokens(const TokenStream& tokens, const standalone::Host& host) {
  return host.dump(tokens, [&host](Span span) {
    auto at = host.position(span);
    if (!at) return std::string("call-site");
    return std::to_string(at->line) + ":" + std::to_string(at->column);
  });
}

}  // namespace vireo::expand
