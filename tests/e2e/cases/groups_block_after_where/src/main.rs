// A `$b:block` right after a where clause: the clause ends where the block
// starts, after a trailing comma or with no predicate at all.
macro_rules! after_comma {
    ($name:ident, $t:ident, $b:block) => {
        #[vireo::main(flavor = "current_thread")]
        async fn $name<$t>() -> u8
        where
            $t: Copy,
            u8: From<bool>,
        $b
    };
}

macro_rules! after_where {
    ($b:block) => {
        #[vireo::main(flavor = "current_thread")]
        async fn bare() -> u8 where $b
    };
}

after_comma!(seven, T, { 7 });
after_where!({ u8::from(true) + 7 });

fn main() {
    println!("after the comma: {}", seven::<char>());
    println!("after where: {}", bare());
}
