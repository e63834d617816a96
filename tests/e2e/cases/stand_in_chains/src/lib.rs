// Every builder call the attributes can emit, against the stand-in: each test
// checks the exact chain its runtime was built with.
use vireo::runtime::last_chain;

fn chain(calls: &[&str]) -> Vec<String> {
    calls.iter().map(|c| c.to_string()).collect()
}

#[vireo::test]
async fn current_thread_by_default() {
    assert_eq!(last_chain(), chain(&["new_current_thread", "enable_all", "build"]));
}

#[vireo::test(flavor = "multi_thread", worker_threads = 3)]
async fn multi_thread_with_workers() {
    assert_eq!(last_chain(), chain(&["new_multi_thread", "worker_threads(3)", "enable_all", "build"]));
}

#[vireo::test(unhandled_panic = "shutdown_runtime", start_paused = true)]
async fn options_in_fixed_order() {
    let want = ["new_current_thread", "start_paused(true)", "unhandled_panic(ShutdownRuntime)", "enable_all", "build"];
    assert_eq!(last_chain(), chain(&want));
}

#[vireo::test(flavor = "local", unhandled_panic = "ignore")]
async fn local_flavor() {
    let want = ["new_current_thread", "unhandled_panic(Ignore)", "enable_all", "build_local"];
    assert_eq!(last_chain(), chain(&want));
}

#[vireo::test]
async fn returns_a_result() -> Result<(), String> {
    std::future::ready(()).await;
    Ok(())
}
