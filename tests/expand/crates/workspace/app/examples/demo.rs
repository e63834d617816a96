use vireo::main as entry;

#[entry(worker_threads = 1)]
async fn main() {}
