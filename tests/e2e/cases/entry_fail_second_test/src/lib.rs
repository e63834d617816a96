#[vireo::test]
#[test]
async fn t() {}
