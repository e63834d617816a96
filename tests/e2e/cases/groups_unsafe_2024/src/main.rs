// Edition 2024 requires `unsafe(...)` around these attributes; they travel
// through the entry attributes as written, directly and through `$m:meta`.
macro_rules! exported {
    ($(#[$m:meta])* fn $name:ident() -> $ret:ty $body:block) => {
        $(#[$m])*
        #[vireo::main(flavor = "current_thread")]
        pub async extern "C" fn $name() -> $ret $body
    };
}

#[vireo::main(flavor = "current_thread")]
#[unsafe(no_mangle)]
pub async extern "C" fn vireo_e2e_unmangled() -> u8 {
    1
}

exported! {
    #[unsafe(export_name = "vireo_e2e_exported")]
    #[unsafe(link_section = ".text.vireo_e2e")]
    fn exported_fn() -> u8 { 2 }
}

unsafe extern "C" {
    #[link_name = "vireo_e2e_unmangled"]
    safe fn unmangled_by_name() -> u8;
    #[link_name = "vireo_e2e_exported"]
    safe fn exported_by_name() -> u8;
}

#[vireo::main]
async fn main() {
    println!("sum: {}", unmangled_by_name() + exported_by_name() + exported_fn());
}
