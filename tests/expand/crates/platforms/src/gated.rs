#![cfg(windows)]

#[vireo::test]
async fn gated_test() {}
