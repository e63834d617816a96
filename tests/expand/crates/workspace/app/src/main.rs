#[vireo::main(flavor = "current_thread")]
async fn main() {}
