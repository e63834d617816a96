//! The built runtimes. Both run futures on the calling thread.

use std::future::Future;

use super::chain;
use crate::executor;

#[derive(Debug)]
pub struct Runtime {
    chain: Vec<String>,
}

impl Runtime {
    pub(super) fn new(chain: Vec<String>) -> Runtime {
        Runtime { chain }
    }

    pub fn block_on<F: Future>(&self, future: F) -> F::Output {
        chain::record(&self.chain);
        executor::block_on(future)
    }
}

#[cfg(vireo_unstable)]
#[derive(Debug, Default)]
#[non_exhaustive]
pub struct LocalOptions {}

#[cfg(vireo_unstable)]
#[derive(Debug)]
pub struct LocalRuntime {
    chain: Vec<String>,
}

#[cfg(vireo_unstable)]
impl LocalRuntime {
    pub(super) fn new(chain: Vec<String>) -> LocalRuntime {
        LocalRuntime { chain }
    }

    pub fn block_on<F: Future>(&self, future: F) -> F::Output {
        chain::record(&self.chain);
        executor::block_on(future)
    }
}
