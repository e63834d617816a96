fn before() {}

#[vireo::main(flavor = "current_thread")]
async fn main() { go() }

fn f() { let x = vireo::select_priv_clean_pattern!(ref mut x); }
