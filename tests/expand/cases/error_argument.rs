#[vireo::main(flavor = "turbo")]
async fn main() {}

#[vireo::test(worker_threads = 0)]
async fn zero() {}
