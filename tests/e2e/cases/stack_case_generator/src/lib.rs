// A case generator copies the function's attributes onto each case and, on
// a plain function, adds a test marker of its own.

// Expanded first, the generator makes async cases, which #[vireo::test]
// then marks: each case runs once.
#[generates_cases::cases(1, 2)]
#[vireo::test]
async fn above(n: u32) {
    assert!(n > 0);
}

// Expanded first, #[vireo::test] makes a plain function with its marker; the
// generator copies that marker onto each case and adds its own, so every
// case is listed, and runs, twice, with no warning.
#[vireo::test]
#[generates_cases::cases(1, 2)]
async fn below(n: u32) {
    assert!(n > 0);
}
