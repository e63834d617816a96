//! Runs jobs on as many threads as cargo's `NUM_JOBS` allows.

use super::failure::Failure;
use std::env;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;

/// Runs `job(0..count)`, each once, and returns the failures.
pub fn run(count: usize, job: &(dyn Fn(usize) -> Result<(), Failure> + Sync)) -> Vec<Failure> {
    let threads = env::var("NUM_JOBS")
        .ok()
        .and_then(|n| n.parse::<usize>().ok())
        .unwrap_or(1)
        .clamp(1, count.max(1));
    let next = AtomicUsize::new(0);
    let failures = Mutex::new(Vec::new());
    thread::scope(|scope| {
        for _ in 0..threads {
            scope.spawn(|| loop {
                let i = next.fetch_add(1, Ordering::Relaxed);
                if i >= count {
                    break;
                }
                if let Err(failure) = job(i) {
                    failures
                        .lock()
                        .unwrap_or_else(|p| p.into_inner())
                        .push(failure);
                }
            });
        }
    });
    failures.into_inner().unwrap_or_else(|p| p.into_inner())
}
