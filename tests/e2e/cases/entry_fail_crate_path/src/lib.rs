#[vireo::main(crate = "a b")]
async fn run() {}
