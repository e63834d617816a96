// `net.rs` owns `src/net/`.
mod tcp;
