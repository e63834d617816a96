// Meta items, the inside of an attribute and of an attribute macro's
// argument list:
//
//   multi_thread            path
//   allow(unused)           list: a path and one delimited group
//   worker_threads = 4      name-value: a path, `=` and an expression
#pragma once

#include "host/base/vec.hpp"
#include "host/syntax/cursor.hpp"
#include "host/syntax/expr.hpp"
#include "host/syntax/path.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

enum class MetaKind { Path, List, NameValue };

struct Meta {
  MetaKind kind = MetaKind::Path;
  Path path;           // may be the keyword `crate` alone
  TokenTree group;     // List: the delimited group
  Expr value;          // NameValue: the expression after `=`
  TokenStream tokens;  // the whole item as read

  // Out of line, as for Signature: readers hold these on every early return.
  Meta() = default;
  Meta(Meta&& other) noexcept;
  Meta& operator=(Meta&& other) noexcept;
};

Result<Meta> read_meta(Cursor& c);

// Meta items separated by `,`, a trailing `,` allowed; the empty stream is
// the empty list. Reads to the end of `c`.
Result<Vec<Meta>> read_meta_list(Cursor& c);

void to_tokens(TokenStream& out, const Meta& meta);

}  // namespace vireo
