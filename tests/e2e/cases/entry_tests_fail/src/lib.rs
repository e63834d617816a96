#[vireo::test]
async fn err_result_fails() -> Result<(), String> {
    Err("no".to_string())
}

#[vireo::test]
async fn panic_fails() {
    panic!("inside the runtime");
}
