#[vireo::main]
pub fn run() {}
