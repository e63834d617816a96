// The single-threaded runtime only, every option a macro's fragment.
macro_rules! entry {
    ($(#[$m:meta])* fn main() $body:block, $f:literal, $p:expr, $u:literal, $c:literal) => {
        $(#[$m])*
        #[vireo::main(flavor = $f, start_paused = $p, unhandled_panic = $u, crate = $c)]
        async fn main() $body
    };
}

entry! {
    /// Paused, and panics in tasks ignored.
    fn main() {
        println!("{:?}", vireo::runtime::last_chain());
    },
    "current_thread",
    true,
    "ignore",
    "vireo"
}
