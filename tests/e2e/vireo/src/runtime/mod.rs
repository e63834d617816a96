//! Runtime construction, as the emitted entry code uses it.

mod builder;
mod chain;
mod runtimes;

pub use builder::Builder;
pub use chain::last_chain;
pub use runtimes::Runtime;
#[cfg(vireo_unstable)]
pub use runtimes::{LocalOptions, LocalRuntime};

/// What a runtime does when a task panics.
#[derive(Debug, Clone, Copy, PartialEq, Eq)]
#[non_exhaustive]
pub enum UnhandledPanic {
    Ignore,
    ShutdownRuntime,
}
