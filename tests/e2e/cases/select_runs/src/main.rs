// select! with two and three branches whose patterns carry `ref` and `mut`:
// each pattern is first tried, cleaned, on a borrow of the branch's output.
use std::future::{pending, ready, Future};
use std::pin::Pin;
use std::task::{Context, Poll};

struct Reply {
    code: u16,
    body: String,
}

// Ready on its second poll, so the other branches are polled meanwhile.
struct Later<T>(Option<T>, bool);

impl<T: Unpin> Future for Later<T> {
    type Output = T;
    fn poll(mut self: Pin<&mut Self>, cx: &mut Context<'_>) -> Poll<T> {
        if self.1 {
            return Poll::Ready(self.0.take().unwrap());
        }
        self.1 = true;
        cx.waker().wake_by_ref();
        Poll::Pending
    }
}

#[vireo::main(flavor = "current_thread")]
async fn main() {
    // The first output does not match: that branch is disabled.
    let two = vireo::select! {
        Some(ref mut name) = ready(None::<String>) => { name.push('!'); name.clone() },
        mut count = Later(Some(2u32), false) => { count += 1; format!("count {}", count) },
    };
    println!("{}", two);

    let three = vireo::select! {
        Reply { code: 200, ref body } = ready(Reply { code: 404, body: "missing".into() }) => body.clone(),
        // Without cleaning, `mut word` would move the String out of the borrow.
        (mut word, ref mut n) = Later(Some((String::from("pair"), 1)), false) => {
            *n += 1;
            word.push('!');
            format!("{} {}", word, n)
        },
        _ = pending::<()>() => unreachable!(),
    };
    println!("{}", three);

    let moved = vireo::select! {
        Reply { code: 200, body } = ready(Reply { code: 200, body: "owned".into() }) => body,
        _ = pending::<()>() => unreachable!(),
    };
    println!("{}", moved);
}
