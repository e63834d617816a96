#[app::entry]
async fn main() {}

#[checks::run]
async fn t() {}

#[other::main]
async fn untouched() {}
