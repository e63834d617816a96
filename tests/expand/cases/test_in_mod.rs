#[cfg(test)]
mod tests {
    use super::*;

    /// Checks the answer.
    #[vireo::test]
    #[ignore]
    async fn answer() {
        assert_eq!(compute().await, 42);
    }

    impl Helper {
        #[vireo_macros::test_rt(flavor = "current_thread")]
        async fn inside_impl() {}
    }
}
