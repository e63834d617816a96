// The body holds a type error: it is reported only if the item survives.
#[vireo::main]
async fn main() {
    let _kept: u32 = "the item must be dropped";
}
