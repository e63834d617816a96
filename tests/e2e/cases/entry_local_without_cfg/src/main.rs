#[vireo::main(flavor = "local")]
async fn main() {
    println!("{:?}", vireo::runtime::last_chain());
}
