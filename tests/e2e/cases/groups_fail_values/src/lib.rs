// Wrong values reach the attribute through a macro's fragments: each gets
// the message it gets when written directly, at the user's token, and the
// function is still emitted (no follow-on errors).
macro_rules! with_args {
    ($name:ident, $($key:ident = $value:expr),*) => {
        #[vireo::main($($key = $value),*)]
        pub async fn $name() {}
    };
}

with_args!(bogus_flavor, flavor = "bogus");
with_args!(no_workers, worker_threads = 0);
with_args!(sum_of_workers, worker_threads = 1 + 1);
with_args!(paused_number, flavor = "current_thread", start_paused = 1);

macro_rules! with_attrs {
    ($(#[$m:meta])*) => {
        #[vireo::test]
        $(#[$m])*
        async fn twice_marked() {}
    };
}

with_attrs!(#[test]);

// The compiler reports the escape; the attribute still emits the function.
#[vireo::main(flavor = "\u{D800}")]
pub async fn surrogate() {}
