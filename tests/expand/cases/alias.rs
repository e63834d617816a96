#[app::entry]
async fn main() {}

#[checks::run]
async fn t() {}

#[other::main]
async fn untouched() {}

// Other crates' attributes are theirs: no word about them.
#[other::test]
#[cases::case(1)]
async fn theirs(n: u8) {}
