// The check of the two entries that answer everything with one fixed error.
#pragma once

#include <string>

#include "fuzz/entry_fuzz.hpp"

namespace vireo::fuzz {

// Exactly `::core::compile_error! { "<message>" }`, at the call site, the
// item gone.
inline Checks fixed_error(std::string message) {
  return Checks{
      .call_site_only = true,
      .extra =
          [message](const standalone::Expanded& out) {
            const TokenStream& t = out.tokens;
            if (out.failed || t.size() != 8 || top_level_compile_errors(t) != 1 ||
                !t[7].is_group(Delimiter::Brace) || t[7].stream().size() != 1 ||
                t[7].stream()[0].text != "\"" + message + "\"") {
              broken("not the one fixed compile error", standalone::to_text(t));
            }
          },
  };
}

}  // namespace vireo::fuzz
