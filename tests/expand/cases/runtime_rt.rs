#[vireo::main]
async fn main() {}

#[vireo::test]
async fn t() {}

#[vireo_macros::main]
async fn explicit() {}
