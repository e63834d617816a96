#[rt::test(flavor = "multi_thread", worker_threads = 2)]
async fn in_child() {}
