#[vireo::main]
async fn main() {
    println!("{:?}", vireo::runtime::last_chain());
}
