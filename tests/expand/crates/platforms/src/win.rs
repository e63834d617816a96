#[vireo::test]
async fn in_win() {}
