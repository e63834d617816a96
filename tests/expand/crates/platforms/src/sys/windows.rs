#[vireo::test]
async fn on_windows() {}
