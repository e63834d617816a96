#[vireo::main(unhandled_panic = "ignore", flavor = "current_thread", start_paused = true)]
async fn main() {
    println!("{:?}", vireo::runtime::last_chain());
}
