#[vireo::main(flavor = "bogus")]
async fn main() {}
