macro_rules! m { ($($t:tt)*) => {} }
m!(k#x rb"x" 'a#);
#[vireo::main]
async fn main() {}
