#[vireo::test]
async fn half_typed() {
    let x = (1, 2;
}
