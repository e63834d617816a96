#[vireo::main(flavor = "current_thread")]
async fn main() {}

fn unrelated() {}

    #[vireo::test]
    async fn indented() {}
