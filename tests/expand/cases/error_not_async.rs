#[vireo::main]
fn main() {
    println!("sync");
}
