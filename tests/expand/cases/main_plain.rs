// The rest of the file stays as written.
use std::io;

#[vireo::main]
async fn main() -> io::Result<()> {
    serve().await?;
    Ok(())
}
