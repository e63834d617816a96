//! Stand-in runtime for the end-to-end tests of `vireo_macros`.
//!
//! Which attribute `#[vireo::main]` names depends on the runtime flavours
//! compiled in, as in the real library.

#[cfg(feature = "rt-multi-thread")]
pub use vireo_macros::{main, test};

#[cfg(all(feature = "rt", not(feature = "rt-multi-thread")))]
pub use vireo_macros::{main_rt as main, test_rt as test};

#[cfg(not(feature = "rt"))]
pub use vireo_macros::{main_fail as main, test_fail as test};

#[doc(hidden)]
pub use vireo_macros::{select_priv_clean_pattern, select_priv_declare_output_enum};

mod executor;
pub mod runtime;
#[doc(hidden)]
pub mod select;

/// Pins each named local in place, shadowing it with a `Pin<&mut _>` that
/// borrows the moved value from the enclosing stack frame.
#[macro_export]
macro_rules! pin {
    ($($x:ident),* $(,)?) => { $(
        #[allow(unused_mut)]
        let mut $x = ::core::pin::pin!($x);
    )* };
}
