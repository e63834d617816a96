#[vireo::main]
#[vireo::test]
async fn both() {}

#[vireo::test]
#[vireo::main(flavor = "current_thread")]
async fn test_then_main() {}
