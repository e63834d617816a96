// pub ( in path )
// ^~~ ^~~~~~~~~~~
// Visibility: `pub`, `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in
// path)`. Nothing written reads as inherited.
#pragma once

#include "host/syntax/cursor.hpp"
#include "host/tokens/result.hpp"

namespace vireo {

enum class VisKind { Inherited, Public, Crate, Self, Super, InPath };

struct Visibility {
  VisKind kind = VisKind::Inherited;
  TokenStream tokens;  // as read; empty when nothing was written
};

Result<Visibility> read_visibility(Cursor& c);

void to_tokens(TokenStream& out, const Visibility& vis);

}  // namespace vireo
