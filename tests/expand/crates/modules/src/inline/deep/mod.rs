#[rt::test]
async fn deep() {}
