// Tokens of every kind through the adapter and back: the pattern helper
// returns input that is not one pattern exactly as it came, so this code
// compiles and runs only if kinds, texts, spacing and nesting all survive.
vireo::select_priv_clean_pattern! {
    fn r#match<'a>(x: &'a str) -> &'a str { x }

    const LITERALS: (u8, char, &str, &[u8], f64, u32, i64) =
        (b'a', '\u{e9}', r#"raw "quoted""#, b"by\x01tes", 1.5e3, 0x1F_u32, -7);

    macro_rules! twice { ($e:expr) => { $e + $e }; }

    fn nested() -> i32 { ((((((((1)))))))) + twice!([[[[2]]]][0][0][0][0]) }

    fn shifts() -> u32 { (1u32 << 4) >> 2 }
}

fn main() {
    println!("{}", r#match("raw ident"));
    println!("{:?}", LITERALS);
    println!("{}", nested());
    println!("{}", shifts());
}
