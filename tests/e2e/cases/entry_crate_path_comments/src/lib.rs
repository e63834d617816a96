extern crate vireo as my_rt;

// A local `vireo` that any emitted `vireo::` path would run into.
#[allow(dead_code)]
mod vireo {}

#[cfg(test)]
mod tests {
    // Comments in the path's text are whitespace, as in source.
    #[my_rt::test(crate = "my_rt /* the runtime */")]
    async fn block_comment() {
        assert_eq!(my_rt::runtime::last_chain(), ["new_current_thread", "enable_all", "build"]);
    }

    #[my_rt::test(crate = "my_rt // the runtime", start_paused = true)]
    async fn line_comment() {
        let want = ["new_current_thread", "start_paused(true)", "enable_all", "build"];
        assert_eq!(my_rt::runtime::last_chain(), want);
    }

    #[my_rt::test(crate = "crate::/* a /* nested */ note */tests::rt //// no doc")]
    async fn nested_comment() {
        assert_eq!(my_rt::runtime::last_chain(), ["new_current_thread", "enable_all", "build"]);
    }

    pub(crate) use my_rt as rt;
}
