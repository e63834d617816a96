struct Config {
    port: u16,
}

// The user has typed `config.` and waits for completion.
#[vireo::main]
async fn main() {
    let config = &Config { port: 8080 };
    let current = config.;
    println!("{}", current.port);
}
