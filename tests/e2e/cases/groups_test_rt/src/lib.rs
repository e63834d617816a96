// The single-threaded runtime only: macro-made tests on test_rt.
macro_rules! vireo_case {
    ($(#[$m:meta])* $v:vis fn $name:ident() $body:block $(, $key:ident = $value:expr)*) => {
        $(#[$m])*
        #[vireo::test($($key = $value),*)]
        $v async fn $name() $body
    };
}

vireo_case! {
    /// The default flavour.
    fn default_flavor() {
        let want = ["new_current_thread", "enable_all", "build"];
        assert_eq!(vireo::runtime::last_chain(), want.map(String::from));
    }
}

vireo_case! {
    #[allow(clippy::bool_assert_comparison)]
    pub(crate) fn options() {
        let want = ["new_current_thread", "unhandled_panic(ShutdownRuntime)", "enable_all", "build"];
        assert_eq!(vireo::runtime::last_chain(), want.map(String::from));
    },
    flavor = "current_thread",
    unhandled_panic = "shutdown_runtime"
}
