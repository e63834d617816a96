//! The builder calls behind the runtime that last ran on this thread.

use std::cell::RefCell;

thread_local! {
    static LAST_CHAIN: RefCell<Vec<String>> = const { RefCell::new(Vec::new()) };
}

/// The calls made on the builder of the runtime that last entered
/// `block_on` on this thread, e.g. `["new_current_thread", "enable_all",
/// "build"]`.
pub fn last_chain() -> Vec<String> {
    LAST_CHAIN.with(|c| c.borrow().clone())
}

pub(super) fn record(chain: &[String]) {
    LAST_CHAIN.with(|c| *c.borrow_mut() = chain.to_vec());
}
