// The runtime the doctests run against, as little of it as the emitted code
// names: the doctests cannot depend on the runtime, which depends on this
// package. Each doctest includes it with a hidden line.

#[allow(dead_code)]
mod vireo {
    pub use std::pin::pin;
    pub use vireo_macros::{main, test};

    pub mod runtime {
        use std::future::Future;
        use std::sync::Arc;
        use std::task::{Context, Poll, Wake, Waker};

        pub struct Builder;
        pub struct Runtime;
        pub enum UnhandledPanic {
            Ignore,
            ShutdownRuntime,
        }

        impl Builder {
            pub fn new_multi_thread() -> Builder {
                Builder
            }
            pub fn new_current_thread() -> Builder {
                Builder
            }
            pub fn worker_threads(self, _: usize) -> Builder {
                self
            }
            pub fn start_paused(self, _: bool) -> Builder {
                self
            }
            pub fn unhandled_panic(self, _: UnhandledPanic) -> Builder {
                self
            }
            pub fn enable_all(self) -> Builder {
                self
            }
            pub fn build(self) -> std::io::Result<Runtime> {
                Ok(Runtime)
            }
        }

        struct Unpark(std::thread::Thread);

        impl Wake for Unpark {
            fn wake(self: Arc<Self>) {
                self.0.unpark();
            }
        }

        impl Runtime {
            pub fn block_on<F: Future>(&self, future: F) -> F::Output {
                let mut future = std::pin::pin!(future);
                let waker = Waker::from(Arc::new(Unpark(std::thread::current())));
                let mut cx = Context::from_waker(&waker);
                loop {
                    if let Poll::Ready(value) = future.as_mut().poll(&mut cx) {
                        return value;
                    }
                    std::thread::park();
                }
            }
        }
    }
}
