//! The crate root owns `src/`.
mod net;
#[path = "elsewhere/odd.rs"]
mod odd;
mod inline {
    mod deep;
}
mod absent;

/// Runs on the multi-thread runtime: no flavor is needed, as another
/// dependency turns that feature on.
#[rt::main]
pub async fn run() {
    #[cfg(feature = "loud")]
    println!("loud");
    #[cfg(feature = "quiet")]
    println!("quiet");
    #[cfg(unix)]
    println!("unix");
}
