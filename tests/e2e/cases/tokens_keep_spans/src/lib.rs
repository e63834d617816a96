vireo::select_priv_clean_pattern! {
    pub fn wrong() -> u32 {
        { { "not a number" } }
    }
}
