#[vireo::main(worker_threads = 4, Flavor = "multi_thread")]
async fn main() -> Result<(), String> {
    println!("{:?}", vireo::runtime::last_chain());
    let answer = async { 42 }.await;
    println!("{answer}");
    Ok(())
}
