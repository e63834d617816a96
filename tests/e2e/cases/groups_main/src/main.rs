// Items a `macro_rules!` macro builds hand each fragment to the attribute
// inside an invisible group: attributes, visibility, ABI, bounds, types,
// the body and the argument values.
macro_rules! entry {
    ($(#[$m:meta])* $v:vis fn $name:ident() $body:block with $f:literal, $n:expr) => {
        $(#[$m])*
        #[vireo::main(flavor = $f, worker_threads = $n)]
        $v async fn $name() $body
    };
}

macro_rules! helper {
    ($v:vis, $abi:literal, $b:path, $t:ty) => {
        #[allow(improper_ctypes_definitions)]
        #[vireo::main(flavor = "current_thread")]
        $v async extern $abi fn twice<T: $b>(x: T) -> impl $b
        where
            T: $b,
        {
            let pair: ($t, T) = (2, x);
            pair.1
        }
    };
}

helper!(pub, "C", std::fmt::Display, u8);

entry! {
    /// Runs on the multi-threaded runtime with two workers.
    #[allow(unused_mut)]
    fn main() {
        let mut chain = vireo::runtime::last_chain();
        println!("{:?}", chain);
        println!("twice: {}", twice(5u8));
    } with "multi_thread", 2
}
