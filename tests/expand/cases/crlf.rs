// Windows line ends, kept in the expansion too.
#[vireo::test]
async fn adds() {
    /// Two.
    let two = 1 + 1;
    assert_eq!(two, 2);
}
