#[vireo::main]
async fn main() {
    println!("never built");
}

fn helper() {}
