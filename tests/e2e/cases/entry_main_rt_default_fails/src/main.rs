#[vireo::main]
async fn main() {}
