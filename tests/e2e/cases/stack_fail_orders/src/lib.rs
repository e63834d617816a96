// Only in the test build, so that one compiler run reports every error.
#[cfg(test)]
mod orders {
    // #[vireo::test] reports the marker written after it.
    #[vireo::test]
    #[test]
    async fn plain_marker_after() {}

    #[vireo::test]
    #[core::prelude::v1::test]
    async fn prelude_marker_after() {}

    // The compiler's own marker expands first and refuses the async function.
    #[test]
    #[vireo::test]
    async fn plain_marker_before() {}

    // The second #[vireo::test] finds the marker that the first one added,
    // which carries the first one's span.
    #[vireo::test]
    #[vireo::test]
    async fn twice() {}

    // Expanded first, the marker adder does not know #[vireo::test] and adds
    // a #[test] of its own, at its own span, which #[vireo::test] then finds.
    #[adds_test_marker::ensure_test]
    #[vireo::test]
    async fn marker_adder_before() {}
}
