//! `--all-arms` keeps both arms of the runtime scaffold.
#[vireo::main]
async fn main() {
    /// One step.
    fn step() {}
    step();
}
