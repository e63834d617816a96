//! `cargo vireo-expand`: the viewer's C++ command under a Rust main.

use std::ffi::{c_char, c_int, CString};

extern "C" {
    fn vireo_expand_main(argc: c_int, argv: *mut *mut c_char) -> c_int;
}

fn main() {
    // Arguments go through as bytes: a path need not be UTF-8.
    #[cfg(unix)]
    let args: Vec<CString> = {
        use std::os::unix::ffi::OsStringExt;
        std::env::args_os()
            .map(|a| CString::new(a.into_vec()).unwrap_or_default())
            .collect()
    };
    // Elsewhere (Windows) as UTF-8, the encoding of the viewer's text.
    #[cfg(not(unix))]
    let args: Vec<CString> = std::env::args_os()
        .map(|a| CString::new(a.to_string_lossy().into_owned()).unwrap_or_default())
        .collect();
    let mut argv: Vec<*mut c_char> = args.iter().map(|a| a.as_ptr() as *mut c_char).collect();
    argv.push(std::ptr::null_mut());
    let argc = c_int::try_from(args.len()).unwrap_or(c_int::MAX);
    // SAFETY: argv holds argc valid C strings and a final null, alive for the call.
    let status = unsafe { vireo_expand_main(argc, argv.as_mut_ptr()) };
    std::process::exit(status);
}
