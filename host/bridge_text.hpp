// Runs of call-site tokens the core made itself, handed to the host as one
// piece of source text: the host parses it in one call instead of building
// each token, which is most of an expansion's cost in an unoptimised adapter.
#pragma once

#include <cstddef>
#include <string>

#include "host/token.hpp"

namespace vireo {

// Below this many tokens, separate ops cost the host less than parsing text.
inline constexpr size_t min_text_run = 4;

// The trees from `begin` that can go out as text, and the tokens they hold
// (a group counts itself and its contents).
struct TextRun {
  const TokenTree* end;
  size_t tokens;
};

// The longest run from `begin` whose text lexes back to exactly the same
// trees: core-made, at the call site, no `'`, no invisible group, and a joint
// punct only when the next tree is a punct of the run.
TextRun text_run(const TokenTree* begin, const TokenTree* end);

// Appends the source text of a run that text_run found.
void append_text(std::string& out, const TokenTree* begin, const TokenTree* end);

}  // namespace vireo
