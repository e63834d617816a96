use vireo::main;
use vireo::{self as rt, test as vtest};

#[main]
async fn main() {}

#[vtest]
async fn renamed() {}

#[rt::test]
async fn through_the_crate() {}

// Not imported here: the compiler would look elsewhere, so it is named.
#[vireo::mian]
async fn misspelt() {}

#[test]
fn builtin() {}
