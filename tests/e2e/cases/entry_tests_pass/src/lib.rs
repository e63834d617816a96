// Functions other than `main` may take parameters, be generic or unsafe,
// and keep their visibility.
#[vireo::main(flavor = "current_thread")]
pub(crate) async fn describe<T: std::fmt::Debug>(value: T) -> String {
    format!("{:?}", value)
}

#[vireo::main(flavor = "current_thread")]
pub async unsafe fn seven() -> u8 {
    7
}


#[test]
fn kept_signatures() {
    assert_eq!(describe([1, 2]), "[1, 2]");
    assert_eq!(unsafe { seven() }, 7);
}

#[vireo::test]
async fn ok_result_passes() -> Result<(), String> {
    Ok(())
}

// Without the allowance moved onto the function, the unused binding warns.
#[vireo::test]
async fn inner_attributes_apply() {
    #![allow(unused_variables)]
    let unused = 1;
}

#[vireo::test(flavor = "current_thread", start_paused = false)]
async fn test_rt_flavor() {
    assert_eq!(vireo::runtime::last_chain()[1], "start_paused(false)");
}
