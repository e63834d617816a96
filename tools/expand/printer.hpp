// Token streams as readable code: one statement a line, blocks indented,
// attributes on their own line. The text lexes back to the same tokens.
#pragma once

#include <string>

#include "host/tokens/token.hpp"
#include "tools/expand/doc_comment.hpp"

namespace vireo::expand {

// Lines joined by '\n', without a final one; blocks indent four spaces.
// Doc attributes whose `#` `from_comment` says came from a comment print as
// that comment.
std::string print_code(const TokenStream& tokens, const DocOrigin& from_comment = {});

// All on one line, for labels and messages.
std::string print_inline(const TokenStream& tokens);

}  // namespace vireo::expand
