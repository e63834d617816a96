#[vireo::test]
async fn default_flavor() {
    let want = ["new_current_thread", "enable_all", "build"];
    assert_eq!(vireo::runtime::last_chain(), want.map(String::from));
}
