#[cfg(windows)]
#[vireo::main]
async fn main() {}

#[cfg(unix)]
#[vireo::test]
async fn on_unix() {}
