#[vireo::main(flavor = "multi_thread", worker_threads = 2)]
pub async fn main() {
    run().await;
}

#[::vireo::main(flavor = "current_thread", start_paused = true, crate = "my_vireo")]
async fn paused() {}

#[vireo::main()]
async fn empty_parens() {}
