use rt::test as check;

#[check]
async fn connects() {}

#[cfg(test)]
mod tests {
    #[super::check(flavor = "multi_thread")]
    async fn connects() {}
}

pub struct Conn;

impl Conn {
    pub fn new() -> impl Fn() {
        || {}
    }

    #[check(flavor = "multi_thread")]
    pub async fn open() {}
}
