#[vireo::test(worker_threads = 2)]
async fn t() {}
