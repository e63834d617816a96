#[vireo::main(flavor = "local")]
async fn main() {
    #[cfg(feature = "slow")]
    wait().await;
    #[cfg(any(unix, vireo_unstable))]
    go().await;
}
