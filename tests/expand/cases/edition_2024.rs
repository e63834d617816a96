macro_rules! m { ($($t:tt)*) => {} }
m!(#"x"#);
