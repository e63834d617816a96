mod __select {
    vireo::select_priv_declare_output_enum!((_ _ _));
}

fn pattern() {
    let r = ::vireo::select_priv_clean_pattern! { (ref a, mut b) };
}

#[vireo::main]
async fn main() {
    let p = vireo_macros::select_priv_clean_pattern!(Some(ref mut x));
}

mod bad_input {
    vireo::select_priv_declare_output_enum!(x);
}
