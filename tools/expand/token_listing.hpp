// `--tokens`: an expansion one token a line, nested groups indented:
//   IDENT fn call-site
//   PUNCT ':' joint 3:7
//   GROUP {} 3:22
//     LITERAL "text" 3:24
#pragma once

#include <string>

#include "standalone/standalone_host.hpp"

namespace vireo::expand {

std::string list_tokens(const TokenStream& tokens, const standalone::Host& host);

}  // namespace vireo::expand
