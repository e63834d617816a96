#[vireo::test]
async fn é() {}
