//! Modules that the build compiles on one platform and not on another.
#[cfg_attr(unix, path = "sys/unix.rs")]
#[cfg_attr(windows, path = "sys/windows.rs")]
mod sys;

#[cfg(windows)]
mod win;

// Out of the build: its file is not looked for.
#[cfg(windows)]
#[path = "not_written.rs"]
mod elsewhere;

// A whole file under `#![cfg(windows)]`.
mod gated;

#[cfg(feature = "broken")]
mod broken;

#[cfg(any())]
mod never {
    #[vireo::test]
    async fn hidden() {}
}

#[cfg(windows)]
#[vireo::main(flavor = "current_thread")]
pub async fn only_on_windows() {}
