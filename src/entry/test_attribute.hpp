// Recognising an attribute that already marks a function as a test.
#pragma once

#include "host/syntax/attribute.hpp"

namespace vireo::entry {

// `#[test]`, or a path alone of four plain segments `core::prelude::*::test`
// or `std::prelude::*::test` (a leading `::` allowed). Identifiers compare as
// written, so `r#test` is not `test`.
bool is_test_attribute(const Attribute& attr);

}  // namespace vireo::entry
