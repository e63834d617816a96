// Errors in branch patterns point at the names as the user wrote them, also
// after the helper has dropped the `ref` and `mut` before them.
use std::future::ready;

struct Reply {
    code: u16,
    body: String,
}

#[vireo::main(flavor = "current_thread")]
async fn main() {
    let text = vireo::select! {
        Reply { code: 200, ref mut bodyy, .. } = ready(Reply { code: 200, body: String::new() }) => bodyy.clone(),
        (ref a, mut b) = ready(Some(1u8)) => format!("{}{}", a, b),
    };
    println!("{}", text);
}
