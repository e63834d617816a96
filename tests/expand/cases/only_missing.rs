#[vireo::main]
async fn first() {}

#[vireo::test]
async fn second() {
    let a = 1;
}
