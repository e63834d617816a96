// Each annotated item would add an error of its own if it were kept.

#[vireo::main()]
async fn empty_parentheses() -> u32 { "kept" }

#[vireo::main(flavor = "current_thread", worker_threads = 4)]
async fn with_arguments() -> u32 { "kept" }

#[vireo::main[not even = "an argument list"]]
async fn odd_arguments() -> u32 { "kept" }

#[vireo::main]
const NOT_A_FUNCTION: u32 = "kept";

#[vireo::test()]
async fn test_empty_parentheses() -> u32 { "kept" }

#[vireo::test(flavor = "multi_thread")]
async fn test_with_arguments() -> u32 { "kept" }

#[vireo::test]
struct NotATest(u32, UnknownType);
