// Argument lists and signatures as they look halfway through typing. Each
// function is still emitted, rewritten, next to its one error.

#[vireo::main(flavor = )]
async fn value_not_written() -> u16 {
    1
}

#[vireo::main(flavor = "current_thread", work)]
async fn key_half_written() -> u16 {
    2
}

#[vireo::main(flavor = "multi_thread" worker_threads = 2)]
async fn missing_comma() -> u16 {
    3
}

#[vireo::main]
fn not_async_yet() -> u16 {
    4
}

// Calls that resolve only if every function above was emitted, with the
// types written in its signature.
pub fn total() -> u16 {
    value_not_written() + key_half_written() + missing_comma() + not_async_yet()
}
