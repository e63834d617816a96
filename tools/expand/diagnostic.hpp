// Errors as rustc shows them:
//
//   error: MESSAGE
//    --> FILE:LINE:COL
//     |
//   L | source line
//     |     ^^^^^
#pragma once

#include <string>

#include "tools/expand/expander.hpp"
#include "tools/expand/source_file.hpp"

namespace vireo::expand {

// The carets run under `range` on its first line, to that line's end when
// the range goes on past it.
std::string render(const SourceFile& file, const Diagnostic& diagnostic);

// An error about the file itself: its position and, when `text` is given
// (it is readable text), the line with a caret at the error's byte.
std::string render(const SourceError& error, std::string_view text = {});

}  // namespace vireo::expand
