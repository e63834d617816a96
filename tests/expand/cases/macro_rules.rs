// A macro's rules are templates: the attribute in them is expanded where the
// macro is used, by the compiler, so the definition stays as written.
macro_rules! entry {
    ($name:ident) => {
        #[vireo::main(flavor = "current_thread")]
        async fn $name() {}
    };
}
macro_rules! paren (
    () => { #[vireo::test] async fn t() {} }
);

entry!(main);

#[vireo::test]
async fn beside() {
    macro_rules! inner { () => { #[vireo::main] async fn m() {} } }
}
