use std::cell::RefCell;

thread_local! {
    static LOG: RefCell<Vec<String>> = const { RefCell::new(Vec::new()) };
}

fn log(line: &str) {
    LOG.with(|l| l.borrow_mut().push(line.to_string()));
}

// The last lines logged on this thread: the harness may run several tests
// on one thread.
fn last_logged(count: usize) -> Vec<String> {
    LOG.with(|l| {
        let l = l.borrow();
        l[l.len().saturating_sub(count)..].to_vec()
    })
}

#[should_panic(expected = "inside the runtime")]
#[vireo::test]
async fn should_panic_before() {
    panic!("inside the runtime");
}

#[vireo::test]
#[should_panic(expected = "inside the runtime")]
async fn should_panic_after() {
    panic!("inside the runtime");
}

#[ignore]
#[vireo::test]
async fn ignored_before() {
    panic!("an ignored test does not run");
}

#[vireo::test]
#[ignore = "not now"]
async fn ignored_after() {
    panic!("an ignored test does not run");
}

// The marker adder sees the test marker #[vireo::test] put in, and adds none.
#[vireo::test]
#[adds_test_marker::ensure_test]
async fn marker_adder_after() {
    assert_eq!(vireo::runtime::last_chain()[0], "new_current_thread");
}

// Expanded first, the wrapper wraps the async body: its guard lives inside
// the future that the runtime runs.
#[wraps_body::wrap(log)]
#[vireo::test]
async fn wrapper_before_runs_inside_the_runtime() {
    log("body");
    assert_eq!(
        last_logged(2),
        [
            "enter async fn wrapper_before_runs_inside_the_runtime",
            "body"
        ]
    );
}

// Expanded second, the wrapper wraps the plain function that builds the
// runtime and blocks on the body.
#[vireo::test]
#[wraps_body::wrap(log)]
async fn wrapper_after_runs_outside_the_runtime() {
    log("body");
    assert_eq!(
        last_logged(2),
        ["enter fn wrapper_after_runs_outside_the_runtime", "body"]
    );
}

// A Result-returning test keeps its value and its `?` through both layers.
#[wraps_body::wrap(log)]
#[vireo::test]
async fn wrapper_before_keeps_the_result() -> Result<(), String> {
    let port: u16 = "8080".parse().map_err(|e| format!("{e}"))?;
    assert_eq!(port, 8080);
    Ok(())
}
