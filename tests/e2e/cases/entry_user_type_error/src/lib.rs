#[vireo::main(flavor = "current_thread")]
async fn run() {
    let _x: u8 = "text";
}
