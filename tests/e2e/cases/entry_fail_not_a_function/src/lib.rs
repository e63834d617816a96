#[vireo::main]
struct S;
