// The body holds a type error: it is reported only if the item survives.
#[vireo::test]
async fn works() {
    let _kept: u32 = "the item must be dropped";
}
