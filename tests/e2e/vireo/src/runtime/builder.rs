//! The runtime builder. It records every call, in order, for the tests.

use std::io;

use super::runtimes::Runtime;
#[cfg(vireo_unstable)]
use super::runtimes::{LocalOptions, LocalRuntime};
use super::UnhandledPanic;

#[derive(Debug)]
pub struct Builder {
    calls: Vec<String>,
}

impl Builder {
    #[cfg(feature = "rt-multi-thread")]
    pub fn new_multi_thread() -> Builder {
        Builder {
            calls: vec!["new_multi_thread".to_string()],
        }
    }

    pub fn new_current_thread() -> Builder {
        Builder {
            calls: vec!["new_current_thread".to_string()],
        }
    }

    pub fn worker_threads(&mut self, count: usize) -> &mut Self {
        assert!(count > 0, "worker_threads must be at least 1");
        self.call(format!("worker_threads({count})"))
    }

    pub fn start_paused(&mut self, paused: bool) -> &mut Self {
        self.call(format!("start_paused({paused})"))
    }

    pub fn unhandled_panic(&mut self, behavior: UnhandledPanic) -> &mut Self {
        self.call(format!("unhandled_panic({behavior:?})"))
    }

    pub fn enable_all(&mut self) -> &mut Self {
        self.call("enable_all".to_string())
    }

    pub fn build(&mut self) -> io::Result<Runtime> {
        self.call("build".to_string());
        Ok(Runtime::new(self.calls.clone()))
    }

    #[cfg(vireo_unstable)]
    pub fn build_local(&mut self, _options: LocalOptions) -> io::Result<LocalRuntime> {
        self.call("build_local".to_string());
        Ok(LocalRuntime::new(self.calls.clone()))
    }

    fn call(&mut self, call: String) -> &mut Self {
        self.calls.push(call);
        self
    }
}
