#[vireo::test]
async fn on_unix() {}
