//! The C ABI of `host/boundary/abi.h`, field for field, as the adapter
//! sees it: its codes, its records and the core's entries. A copy by hand,
//! since the package generates nothing; so the tests below tie every code
//! and record layout to the header itself, and a change there fails here
//! rather than as a wrong expansion. The records derive no trait: nothing
//! copies them, and every derive is compiled in each user's build.

use std::ffi::c_void;

pub(crate) const VIREO_GROUP: u8 = 0;
pub(crate) const VIREO_IDENT: u8 = 1;
pub(crate) const VIREO_PUNCT: u8 = 2;
pub(crate) const VIREO_LITERAL: u8 = 3;

pub(crate) const VIREO_PARENTHESIS: u8 = 0;
pub(crate) const VIREO_BRACE: u8 = 1;
pub(crate) const VIREO_BRACKET: u8 = 2;
pub(crate) const VIREO_NONE: u8 = 3;

pub(crate) const VIREO_ALONE: u8 = 0;
pub(crate) const VIREO_JOINT: u8 = 1;

pub(crate) const VIREO_OUT_HOST: u8 = 0;
pub(crate) const VIREO_OUT_IDENT: u8 = 1;
pub(crate) const VIREO_OUT_PUNCT: u8 = 2;
pub(crate) const VIREO_OUT_LITERAL: u8 = 3;
pub(crate) const VIREO_OUT_STRING: u8 = 4;
pub(crate) const VIREO_OUT_OPEN: u8 = 5;
pub(crate) const VIREO_OUT_CLOSE: u8 = 6;
pub(crate) const VIREO_OUT_HOST_AT: u8 = 7;

pub(crate) const VIREO_STATUS_OK: i32 = 0;
pub(crate) const VIREO_STATUS_FAILED: i32 = 1;

#[repr(C)]
pub(crate) struct VireoInToken {
    pub(crate) text: *const u8,
    pub(crate) text_len: u32,
    pub(crate) span: u32,
    pub(crate) handle: u32,
    pub(crate) tag: u8,
    pub(crate) delimiter: u8,
    pub(crate) spacing: u8,
    pub(crate) ch: u8,
}

#[repr(C)]
pub(crate) struct VireoInStream {
    pub(crate) tokens: *const VireoInToken,
    pub(crate) len: usize,
}

pub(crate) type FetchGroup =
    unsafe extern "C" fn(ctx: *mut c_void, handle: u32, out: *mut VireoInStream) -> i32;

#[repr(C)]
pub(crate) struct VireoHost {
    pub(crate) ctx: *mut c_void,
    pub(crate) fetch_group: FetchGroup,
}

#[repr(C)]
pub(crate) struct VireoOutToken {
    pub(crate) text: *const u8,
    pub(crate) text_len: u32,
    pub(crate) span: u32,
    pub(crate) handle: u32,
    pub(crate) op: u8,
    pub(crate) delimiter: u8,
    pub(crate) spacing: u8,
    pub(crate) ch: u8,
}

#[repr(C)]
pub(crate) struct VireoResult {
    pub(crate) status: i32,
    pub(crate) tokens: *const VireoOutToken,
    pub(crate) len: usize,
    pub(crate) message: *const u8,
    pub(crate) message_len: usize,
    pub(crate) owner: *mut c_void,
}

// The records' sizes on every 64-bit target, checked by every build (tests or
// not) as host/boundary/bridge.cpp checks them.
#[cfg(target_pointer_width = "64")]
const _: () = {
    use std::mem::{offset_of, size_of};
    assert!(size_of::<VireoInToken>() == 24 && offset_of!(VireoInToken, ch) == 23);
    assert!(size_of::<VireoOutToken>() == 24 && offset_of!(VireoOutToken, ch) == 23);
    assert!(size_of::<VireoInStream>() == 16 && size_of::<VireoHost>() == 16);
    assert!(size_of::<VireoResult>() == 48 && offset_of!(VireoResult, owner) == 40);
};

pub(crate) type AttributeEntry =
    unsafe extern "C" fn(*const VireoHost, VireoInStream, VireoInStream, *mut VireoResult);
pub(crate) type FunctionEntry =
    unsafe extern "C" fn(*const VireoHost, VireoInStream, *mut VireoResult);

extern "C" {
    pub(crate) fn vireo_main(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    pub(crate) fn vireo_main_rt(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    pub(crate) fn vireo_test(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    pub(crate) fn vireo_test_rt(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    pub(crate) fn vireo_main_fail(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    pub(crate) fn vireo_test_fail(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    pub(crate) fn vireo_select_priv_declare_output_enum(
        host: *const VireoHost,
        input: VireoInStream,
        out: *mut VireoResult,
    );
    pub(crate) fn vireo_select_priv_clean_pattern(
        host: *const VireoHost,
        input: VireoInStream,
        out: *mut VireoResult,
    );
    pub(crate) fn vireo_release(result: *mut VireoResult);
}

#[cfg(test)]
mod tests {
    use super::*;
    use std::mem::{offset_of, size_of};

    const HEADER: &str = include_str!("../host/boundary/abi.h");

    // Every `VIREO_NAME = value` of the header's enums.
    fn header_codes() -> Vec<(String, i64)> {
        let mut codes = Vec::new();
        for line in HEADER.lines() {
            let Some((name, rest)) = line.trim().split_once(" = ") else {
                continue;
            };
            if !name.starts_with("VIREO_") || name.contains(' ') {
                continue;
            }
            let value = rest.split(',').next().unwrap_or("");
            let value = value.parse().unwrap_or_else(|_| panic!("{name} = {value}"));
            codes.push((name.to_string(), value));
        }
        codes.sort();
        codes
    }

    // The fields of the header's `typedef struct NAME`, in order, each at its
    // offset, and the record's size, by C's layout rules for the types the
    // header uses (each aligned to its size).
    fn header_layout(name: &str) -> (Vec<(String, usize)>, usize) {
        let start = format!("typedef struct {name} {{");
        let Some(at) = HEADER.find(&start) else {
            panic!("no {name} in the header");
        };
        let body = &HEADER[at + start.len()..];
        let body = &body[..body.find('}').unwrap()];
        let (mut fields, mut offset, mut align) = (Vec::new(), 0usize, 1usize);
        for line in body.lines() {
            let code = line.split("/*").next().unwrap().trim();
            if code.is_empty() || code.starts_with('*') {
                continue;
            }
            let (size, field) = if let Some(open) = code.find("(*") {
                let name = &code[open + 2..code.find(')').unwrap()];
                (size_of::<usize>(), name.to_string())
            } else {
                let (ty, field) = code.trim_end_matches(';').rsplit_once(' ').unwrap();
                let size = match ty {
                    _ if ty.ends_with('*') => size_of::<usize>(),
                    "uint8_t" => 1,
                    "uint32_t" | "int32_t" => 4,
                    "size_t" => size_of::<usize>(),
                    other => panic!("{name}.{field}: a type this test does not know: {other}"),
                };
                (size, field.to_string())
            };
            offset = offset.next_multiple_of(size);
            fields.push((field, offset));
            offset += size;
            align = align.max(size);
        }
        (fields, offset.next_multiple_of(align))
    }

    // A renumbered or added code shows here, not as end-to-end failures.
    #[test]
    fn every_code_is_the_headers() {
        let mut ours: Vec<(String, i64)> = [
            ("VIREO_GROUP", VIREO_GROUP as i64),
            ("VIREO_IDENT", VIREO_IDENT as i64),
            ("VIREO_PUNCT", VIREO_PUNCT as i64),
            ("VIREO_LITERAL", VIREO_LITERAL as i64),
            ("VIREO_PARENTHESIS", VIREO_PARENTHESIS as i64),
            ("VIREO_BRACE", VIREO_BRACE as i64),
            ("VIREO_BRACKET", VIREO_BRACKET as i64),
            ("VIREO_NONE", VIREO_NONE as i64),
            ("VIREO_ALONE", VIREO_ALONE as i64),
            ("VIREO_JOINT", VIREO_JOINT as i64),
            ("VIREO_OUT_HOST", VIREO_OUT_HOST as i64),
            ("VIREO_OUT_IDENT", VIREO_OUT_IDENT as i64),
            ("VIREO_OUT_PUNCT", VIREO_OUT_PUNCT as i64),
            ("VIREO_OUT_LITERAL", VIREO_OUT_LITERAL as i64),
            ("VIREO_OUT_STRING", VIREO_OUT_STRING as i64),
            ("VIREO_OUT_OPEN", VIREO_OUT_OPEN as i64),
            ("VIREO_OUT_CLOSE", VIREO_OUT_CLOSE as i64),
            ("VIREO_OUT_HOST_AT", VIREO_OUT_HOST_AT as i64),
            ("VIREO_STATUS_OK", VIREO_STATUS_OK as i64),
            ("VIREO_STATUS_FAILED", VIREO_STATUS_FAILED as i64),
        ]
        .into_iter()
        .map(|(name, value)| (name.to_string(), value))
        .collect();
        ours.sort();
        assert_eq!(ours, header_codes());
    }

    macro_rules! layout {
        ($record:ident { $($field:ident),* }) => {
            (
                stringify!($record),
                vec![$((stringify!($field).to_string(), offset_of!($record, $field))),*],
                size_of::<$record>(),
            )
        };
    }

    // Each record's fields in the header's order and at its offsets, on the
    // target the tests run on.
    #[test]
    fn every_record_is_laid_out_as_the_headers() {
        let records = [
            layout!(VireoInToken {
                text,
                text_len,
                span,
                handle,
                tag,
                delimiter,
                spacing,
                ch
            }),
            layout!(VireoInStream { tokens, len }),
            layout!(VireoHost { ctx, fetch_group }),
            layout!(VireoOutToken {
                text,
                text_len,
                span,
                handle,
                op,
                delimiter,
                spacing,
                ch
            }),
            layout!(VireoResult {
                status,
                tokens,
                len,
                message,
                message_len,
                owner
            }),
        ];
        assert_eq!(HEADER.matches("typedef struct ").count(), records.len());
        for (name, fields, size) in records {
            assert_eq!((fields, size), header_layout(name), "{name}");
        }
    }
}
