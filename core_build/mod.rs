//! The build of C++ sources into a static library that cargo links, shared
//! by the plug-in's build script and the viewer's. In the order a build
//! runs: the environment and the toolchain it picks, the sources, their
//! batches, the compiles, the archive, the link; and the one failure told.
//!
//! Every user's clean build compiles these modules unoptimised before
//! anything else can start, so they keep to plain loops where an iterator
//! adaptor, a closure or a sort would be one more generic instantiation to
//! compile. For the same reason they implement no trait that the build does
//! not use (each is checked against all of std's implementations of it),
//! put a command's arguments onto the `Command` rather than into a list,
//! build messages from their pieces rather than with `format!`, and read
//! text with `text.rs` rather than `str`'s patterns.

pub mod archive;
pub mod batches;
pub mod cargo_env;
pub mod compile;
pub mod failure;
pub mod family;
pub mod freshness;
pub mod link;
pub mod partial;
pub mod sources;
pub mod split;
pub mod text;
pub mod toolchain;
pub mod weights;
// Windows hosts alone look for Visual Studio; the tests check it anywhere.
#[cfg(any(windows, test))]
pub mod visual_studio;

// Run by the package's `cargo test` (mounted in `src/lib.rs`).
#[cfg(test)]
mod failure_tests;
#[cfg(test)]
mod freshness_tests;
#[cfg(test)]
mod sources_tests;
#[cfg(test)]
mod split_tests;
#[cfg(test)]
mod text_tests;
#[cfg(test)]
mod toolchain_tests;
#[cfg(test)]
mod visual_studio_tests;
