extern crate vireo as my_rt;

#[allow(dead_code)]
mod vireo {}

#[cfg(test)]
mod tests {
    fn chain(calls: &[&str]) -> Vec<String> {
        calls.iter().map(|c| c.to_string()).collect()
    }

    #[my_rt::test(crate = "my_rt", unhandled_panic = "shutdown_runtime")]
    async fn pinned_through_the_path() {
        let want = ["new_current_thread", "unhandled_panic(ShutdownRuntime)", "enable_all", "build"];
        assert_eq!(my_rt::runtime::last_chain(), chain(&want));
    }

    #[my_rt::test(crate = "crate::tests::rt", flavor = "multi_thread", worker_threads = 2)]
    async fn workers_through_the_path() {
        let want = ["new_multi_thread", "worker_threads(2)", "enable_all", "build"];
        assert_eq!(my_rt::runtime::last_chain(), chain(&want));
    }

    pub(crate) use my_rt as rt;
}
