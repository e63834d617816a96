use std::future::Future;
use std::pin::Pin;
use std::task::{Context, Poll};
use std::thread;
use std::time::Duration;

/// Completes once a helper thread has woken it: the runtime really waits.
struct WokenLater {
    started: bool,
    done: std::sync::Arc<std::sync::atomic::AtomicBool>,
}

impl Future for WokenLater {
    type Output = &'static str;

    fn poll(mut self: Pin<&mut Self>, cx: &mut Context<'_>) -> Poll<Self::Output> {
        if self.done.load(std::sync::atomic::Ordering::Acquire) {
            return Poll::Ready("hello from vireo");
        }
        if !self.started {
            self.started = true;
            let (done, waker) = (self.done.clone(), cx.waker().clone());
            thread::spawn(move || {
                thread::sleep(Duration::from_millis(10));
                done.store(true, std::sync::atomic::Ordering::Release);
                waker.wake();
            });
        }
        Poll::Pending
    }
}

#[vireo::main(worker_threads = 2)]
async fn main() {
    let greeting = WokenLater {
        started: false,
        done: Default::default(),
    }
    .await;
    println!("{greeting}");
    println!(
        "runtime built by: {}",
        vireo::runtime::last_chain().join(".")
    );
}
