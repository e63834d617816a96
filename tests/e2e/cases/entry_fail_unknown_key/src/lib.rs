#[vireo::main(flavor="current_thread", Foo = 1)]
async fn run() {}
