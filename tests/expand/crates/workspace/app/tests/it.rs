#[vireo::test]
async fn integration() {}
