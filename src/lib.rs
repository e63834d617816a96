//! Procedural macros of the vireo runtime. The work is done by the C++ core
//! behind the C ABI of `host/abi.h`; this file only moves tokens across it.
//!
//! One expansion is one `Context`: it numbers the spans and trees it hands to
//! the core, converts a group's contents only when the core enters it, and
//! rebuilds the core's answer. Nothing survives the call.

extern crate proc_macro;

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::ffi::c_void;
use std::panic::{catch_unwind, AssertUnwindSafe};
use std::str::FromStr;

#[proc_macro_attribute]
pub fn main(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_main, args, item)
}

#[proc_macro_attribute]
pub fn main_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_main_rt, args, item)
}

#[proc_macro_attribute]
pub fn test(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_test, args, item)
}

#[proc_macro_attribute]
pub fn test_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_test_rt, args, item)
}

#[proc_macro_attribute]
pub fn main_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_main_fail, args, item)
}

#[proc_macro_attribute]
pub fn test_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    attribute(vireo_test_fail, args, item)
}

#[doc(hidden)]
#[proc_macro]
pub fn select_priv_declare_output_enum(input: TokenStream) -> TokenStream {
    function(vireo_select_priv_declare_output_enum, input)
}

#[doc(hidden)]
#[proc_macro]
pub fn select_priv_clean_pattern(input: TokenStream) -> TokenStream {
    function(vireo_select_priv_clean_pattern, input)
}

// ---------------------------------------------------------------------------
// The C ABI, field for field as in host/abi.h.

const VIREO_GROUP: u8 = 0;
const VIREO_IDENT: u8 = 1;
const VIREO_PUNCT: u8 = 2;
const VIREO_LITERAL: u8 = 3;

const VIREO_ALONE: u8 = 0;
const VIREO_JOINT: u8 = 1;

const VIREO_OUT_HOST: u8 = 0;
const VIREO_OUT_IDENT: u8 = 1;
const VIREO_OUT_PUNCT: u8 = 2;
const VIREO_OUT_LITERAL: u8 = 3;
const VIREO_OUT_STRING: u8 = 4;
const VIREO_OUT_OPEN: u8 = 5;
const VIREO_OUT_CLOSE: u8 = 6;

const VIREO_STATUS_OK: i32 = 0;
const VIREO_STATUS_FAILED: i32 = 1;

#[repr(C)]
#[derive(Clone, Copy)]
struct VireoInToken {
    text: *const u8,
    text_len: u32,
    span: u32,
    handle: u32,
    tag: u8,
    delimiter: u8,
    spacing: u8,
    ch: u8,
}

#[repr(C)]
#[derive(Clone, Copy)]
struct VireoInStream {
    tokens: *const VireoInToken,
    len: usize,
}

type FetchGroup =
    unsafe extern "C" fn(ctx: *mut c_void, handle: u32, out: *mut VireoInStream) -> i32;

#[repr(C)]
struct VireoHost {
    ctx: *mut c_void,
    fetch_group: FetchGroup,
}

#[repr(C)]
struct VireoOutToken {
    text: *const u8,
    text_len: u32,
    span: u32,
    handle: u32,
    op: u8,
    delimiter: u8,
    spacing: u8,
    ch: u8,
}

#[repr(C)]
struct VireoResult {
    status: i32,
    tokens: *const VireoOutToken,
    len: usize,
    message: *const u8,
    message_len: usize,
    owner: *mut c_void,
}

// The layout of host/abi.h on every 64-bit target the plug-in is built for.
#[cfg(target_pointer_width = "64")]
const _: () = {
    use std::mem::{offset_of, size_of};
    assert!(size_of::<VireoInToken>() == 24 && offset_of!(VireoInToken, ch) == 23);
    assert!(size_of::<VireoOutToken>() == 24 && offset_of!(VireoOutToken, ch) == 23);
    assert!(size_of::<VireoInStream>() == 16 && size_of::<VireoHost>() == 16);
    assert!(size_of::<VireoResult>() == 48 && offset_of!(VireoResult, owner) == 40);
};

type AttributeEntry =
    unsafe extern "C" fn(*const VireoHost, VireoInStream, VireoInStream, *mut VireoResult);
type FunctionEntry = unsafe extern "C" fn(*const VireoHost, VireoInStream, *mut VireoResult);

extern "C" {
    fn vireo_main(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    fn vireo_main_rt(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    fn vireo_test(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    fn vireo_test_rt(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    fn vireo_main_fail(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    fn vireo_test_fail(
        host: *const VireoHost,
        args: VireoInStream,
        item: VireoInStream,
        out: *mut VireoResult,
    );
    fn vireo_select_priv_declare_output_enum(
        host: *const VireoHost,
        input: VireoInStream,
        out: *mut VireoResult,
    );
    fn vireo_select_priv_clean_pattern(
        host: *const VireoHost,
        input: VireoInStream,
        out: *mut VireoResult,
    );
    fn vireo_release(result: *mut VireoResult);
}

// ---------------------------------------------------------------------------
// The adapter.

fn attribute(entry: AttributeEntry, args: TokenStream, item: TokenStream) -> TokenStream {
    let mut context = Context::new();
    let args = context.convert(args);
    let item = context.convert(item);
    // SAFETY: both streams point into `context`, which outlives the call.
    context.expand(|host, out| unsafe { entry(host, args, item, out) })
}

fn function(entry: FunctionEntry, input: TokenStream) -> TokenStream {
    let mut context = Context::new();
    let input = context.convert(input);
    // SAFETY: as in `attribute`.
    context.expand(|host, out| unsafe { entry(host, input, out) })
}

/// Everything the core may point at during one call. Texts and record arrays
/// are separate heap blocks, so pushing more of them never moves what was
/// already handed out.
struct Context {
    spans: Vec<Span>,
    /// Handle -> the tree and the id of its own span.
    trees: Vec<(TokenTree, u32)>,
    texts: Vec<String>,
    records: Vec<Vec<VireoInToken>>,
}

impl Context {
    fn new() -> Context {
        Context {
            spans: vec![Span::call_site()],
            trees: Vec::new(),
            texts: Vec::new(),
            records: Vec::new(),
        }
    }

    /// One level of `stream` as records; nested groups travel as handles.
    fn convert(&mut self, stream: TokenStream) -> VireoInStream {
        let records: Vec<VireoInToken> = stream.into_iter().map(|tree| self.record(tree)).collect();
        let view = VireoInStream {
            tokens: records.as_ptr(),
            len: records.len(),
        };
        self.records.push(records);
        view
    }

    fn record(&mut self, tree: TokenTree) -> VireoInToken {
        let span = self.span_id(tree.span());
        let handle = id(self.trees.len());
        let mut r = VireoInToken {
            text: std::ptr::null(),
            text_len: 0,
            span,
            handle,
            tag: VIREO_PUNCT,
            delimiter: 0,
            spacing: VIREO_ALONE,
            ch: 0,
        };
        match &tree {
            TokenTree::Group(g) => {
                r.tag = VIREO_GROUP;
                r.delimiter = delimiter_code(g.delimiter());
            }
            TokenTree::Ident(i) => self.set_text(&mut r, VIREO_IDENT, i.to_string()),
            TokenTree::Literal(l) => self.set_text(&mut r, VIREO_LITERAL, l.to_string()),
            TokenTree::Punct(p) => {
                r.ch = u8::try_from(p.as_char()).unwrap_or(b'?');
                r.spacing = if p.spacing() == Spacing::Joint {
                    VIREO_JOINT
                } else {
                    VIREO_ALONE
                };
            }
        }
        self.trees.push((tree, span));
        r
    }

    fn set_text(&mut self, r: &mut VireoInToken, tag: u8, text: String) {
        r.tag = tag;
        r.text = text.as_ptr();
        r.text_len = id(text.len());
        self.texts.push(text);
    }

    fn span_id(&mut self, span: Span) -> u32 {
        // Spans cannot be compared, so every tree gets an id of its own.
        self.spans.push(span);
        id(self.spans.len() - 1)
    }

    /// The contents of the group behind `handle`, converted on first request.
    fn fetch(&mut self, handle: u32) -> Option<VireoInStream> {
        match self.trees.get(handle as usize) {
            Some((TokenTree::Group(g), _)) => {
                let inner = g.stream();
                Some(self.convert(inner))
            }
            _ => None,
        }
    }

    fn expand(mut self, call: impl FnOnce(*const VireoHost, *mut VireoResult)) -> TokenStream {
        let context: *mut Context = &mut self;
        let host = VireoHost {
            ctx: context.cast(),
            fetch_group,
        };
        let mut result = Owned(VireoResult {
            status: VIREO_STATUS_OK,
            tokens: std::ptr::null(),
            len: 0,
            message: std::ptr::null(),
            message_len: 0,
            owner: std::ptr::null_mut(),
        });
        call(&host, &mut result.0);
        let built = match result.0.status {
            VIREO_STATUS_OK => self.rebuild(&result.0),
            VIREO_STATUS_FAILED => Err(text(result.0.message, result.0.message_len)
                .map(str::to_string)
                .unwrap_or_else(|e| e)),
            other => Err(format!(
                "vireo_macros: the core answered with unknown status {other}"
            )),
        };
        drop(result);
        match built {
            Ok(stream) => stream,
            Err(message) => panic!("{}", message),
        }
    }

    /// The core's ops as a stream. Groups are built with an explicit stack,
    /// so output of any depth is safe.
    fn rebuild(&self, result: &VireoResult) -> Result<TokenStream, String> {
        let ops = slice(result.tokens, result.len)?;
        check_ops(ops, self.spans.len(), self.trees.len())?;
        let top = Frame {
            delimiter: Delimiter::None,
            span: 0,
            trees: Vec::new(),
        };
        let mut stack = vec![top];
        for op in ops {
            match op.op {
                VIREO_OUT_OPEN => {
                    let delimiter = delimiter_from(op.delimiter)?;
                    stack.push(Frame {
                        delimiter,
                        span: op.span,
                        trees: Vec::new(),
                    });
                }
                VIREO_OUT_CLOSE => {
                    let frame = stack.pop().expect("balanced by check_ops");
                    let mut group = Group::new(frame.delimiter, frame.trees.into_iter().collect());
                    group.set_span(self.span(frame.span)?);
                    stack
                        .last_mut()
                        .expect("balanced by check_ops")
                        .trees
                        .push(group.into());
                }
                _ => {
                    let tree = self.leaf(op)?;
                    stack.last_mut().expect("never empty").trees.push(tree);
                }
            }
        }
        Ok(stack
            .pop()
            .expect("balanced by check_ops")
            .trees
            .into_iter()
            .collect())
    }

    fn leaf(&self, op: &VireoOutToken) -> Result<TokenTree, String> {
        let span = self.span(op.span)?;
        let mut tree: TokenTree = match op.op {
            VIREO_OUT_HOST => return self.host_tree(op),
            VIREO_OUT_IDENT => {
                let name = text(op.text, op.text_len as usize)?;
                match name.strip_prefix("r#") {
                    Some(raw) => Ident::new_raw(raw, span).into(),
                    None => Ident::new(name, span).into(),
                }
            }
            VIREO_OUT_PUNCT => Punct::new(punct_char(op.ch)?, spacing_from(op.spacing)?).into(),
            VIREO_OUT_LITERAL => {
                let source = text(op.text, op.text_len as usize)?;
                Literal::from_str(source)
                    .map_err(|_| malformed(&format!("`{source}` is not one literal")))?
                    .into()
            }
            VIREO_OUT_STRING => Literal::string(text(op.text, op.text_len as usize)?).into(),
            other => return Err(malformed(&format!("unknown op {other}"))),
        };
        tree.set_span(span);
        Ok(tree)
    }

    /// A tree handed back by handle; re-spanned only when the core moved it.
    fn host_tree(&self, op: &VireoOutToken) -> Result<TokenTree, String> {
        let (tree, own_span) = self
            .trees
            .get(op.handle as usize)
            .ok_or_else(|| malformed(&format!("unknown token handle {}", op.handle)))?;
        let mut tree = tree.clone();
        if op.span != *own_span {
            tree.set_span(self.span(op.span)?);
        }
        Ok(tree)
    }

    fn span(&self, id: u32) -> Result<Span, String> {
        self.spans
            .get(id as usize)
            .copied()
            .ok_or_else(|| malformed(&format!("unknown span id {id}")))
    }
}

struct Frame {
    delimiter: Delimiter,
    span: u32,
    trees: Vec<TokenTree>,
}

/// A result the core filled; released exactly once, also on panic.
struct Owned(VireoResult);

impl Drop for Owned {
    fn drop(&mut self) {
        // SAFETY: the result was zeroed or filled by a core entry.
        unsafe { vireo_release(&mut self.0) }
    }
}

/// The host service the core calls back. A panic must not unwind into C++,
/// so it is caught and reported as a failure.
unsafe extern "C" fn fetch_group(ctx: *mut c_void, handle: u32, out: *mut VireoInStream) -> i32 {
    if ctx.is_null() || out.is_null() {
        return 1;
    }
    let fetched = catch_unwind(AssertUnwindSafe(|| {
        // SAFETY: `ctx` is the Context of the expansion in progress, and the
        // core calls back only from inside that expansion, on its thread.
        unsafe { (*ctx.cast::<Context>()).fetch(handle) }
    }));
    match fetched {
        Ok(Some(stream)) => {
            // SAFETY: checked non-null; the core passes a writable record.
            unsafe { out.write(stream) };
            0
        }
        _ => 1,
    }
}

/// Everything about the ops that can be checked without the compiler: known
/// op codes, handles, span ids and field values, valid texts, and balanced
/// groups. Only a literal's text is left for `Literal::from_str` to judge.
fn check_ops(ops: &[VireoOutToken], spans: usize, trees: usize) -> Result<(), String> {
    let mut depth = 0usize;
    for op in ops {
        if op.span as usize >= spans {
            return Err(malformed(&format!("unknown span id {}", op.span)));
        }
        match op.op {
            VIREO_OUT_HOST if op.handle as usize >= trees => {
                return Err(malformed(&format!("unknown token handle {}", op.handle)));
            }
            VIREO_OUT_HOST => {}
            VIREO_OUT_IDENT => {
                let name = text(op.text, op.text_len as usize)?;
                if name.strip_prefix("r#").unwrap_or(name).is_empty() {
                    return Err(malformed("an empty identifier"));
                }
            }
            VIREO_OUT_LITERAL | VIREO_OUT_STRING => {
                text(op.text, op.text_len as usize)?;
            }
            VIREO_OUT_PUNCT => {
                punct_char(op.ch)?;
                spacing_from(op.spacing)?;
            }
            VIREO_OUT_OPEN => {
                delimiter_from(op.delimiter)?;
                depth += 1;
            }
            VIREO_OUT_CLOSE if depth == 0 => {
                return Err(malformed("a group closed that was never opened"));
            }
            VIREO_OUT_CLOSE => depth -= 1,
            other => return Err(malformed(&format!("unknown op {other}"))),
        }
    }
    if depth != 0 {
        return Err(malformed("a group was left open"));
    }
    Ok(())
}

fn id(n: usize) -> u32 {
    // u32::MAX is the core's "no handle"; nothing real comes near it.
    match u32::try_from(n) {
        Ok(v) if v != u32::MAX => v,
        _ => panic!("vireo_macros: too many tokens in one expansion"),
    }
}

fn malformed(what: &str) -> String {
    format!("vireo_macros: malformed expansion from the core: {what}")
}

fn text<'a>(ptr: *const u8, len: usize) -> Result<&'a str, String> {
    let bytes = slice(ptr, len)?;
    std::str::from_utf8(bytes).map_err(|_| malformed("text that is not UTF-8"))
}

fn slice<'a, T>(ptr: *const T, len: usize) -> Result<&'a [T], String> {
    if len == 0 {
        return Ok(&[]);
    }
    if ptr.is_null() {
        return Err(malformed("a null pointer with a length"));
    }
    // SAFETY: the core keeps `len` items at `ptr` alive until vireo_release.
    Ok(unsafe { std::slice::from_raw_parts(ptr, len) })
}

fn delimiter_code(d: Delimiter) -> u8 {
    match d {
        Delimiter::Parenthesis => 0,
        Delimiter::Brace => 1,
        Delimiter::Bracket => 2,
        Delimiter::None => 3,
    }
}

fn delimiter_from(code: u8) -> Result<Delimiter, String> {
    match code {
        0 => Ok(Delimiter::Parenthesis),
        1 => Ok(Delimiter::Brace),
        2 => Ok(Delimiter::Bracket),
        3 => Ok(Delimiter::None),
        other => Err(malformed(&format!("unknown delimiter {other}"))),
    }
}

fn spacing_from(code: u8) -> Result<Spacing, String> {
    match code {
        VIREO_ALONE => Ok(Spacing::Alone),
        VIREO_JOINT => Ok(Spacing::Joint),
        other => Err(malformed(&format!("unknown spacing {other}"))),
    }
}

fn punct_char(ch: u8) -> Result<char, String> {
    // `Punct::new` panics on anything else; name the fault instead.
    const PUNCTS: &[u8] = b"=<>!~+-*/%^&|@.,;:#$?'";
    if PUNCTS.contains(&ch) {
        Ok(ch as char)
    } else {
        Err(malformed(&format!(
            "`{}` is not a punctuation character",
            ch.escape_ascii()
        )))
    }
}

#[cfg(test)]
mod tests {
    // Not a glob: the crate's own `test` macro would shadow the built-in one.
    use super::{
        check_ops, VireoOutToken, VIREO_ALONE, VIREO_OUT_CLOSE, VIREO_OUT_HOST, VIREO_OUT_IDENT,
        VIREO_OUT_LITERAL, VIREO_OUT_OPEN, VIREO_OUT_PUNCT, VIREO_OUT_STRING,
    };

    fn op(op: u8) -> VireoOutToken {
        VireoOutToken {
            text: std::ptr::null(),
            text_len: 0,
            span: 0,
            handle: 0,
            op,
            delimiter: 0,
            spacing: VIREO_ALONE,
            ch: b';',
        }
    }

    fn with_text(code: u8, text: &'static [u8]) -> VireoOutToken {
        VireoOutToken {
            text: text.as_ptr(),
            text_len: text.len() as u32,
            ..op(code)
        }
    }

    // Two spans and one host tree are known to the context in every case.
    fn check(ops: &[VireoOutToken]) -> Result<(), String> {
        check_ops(ops, 2, 1)
    }

    #[test]
    fn accepts_well_formed_ops() {
        let ops = [
            op(VIREO_OUT_OPEN),
            VireoOutToken {
                span: 1,
                ..op(VIREO_OUT_HOST)
            },
            with_text(VIREO_OUT_IDENT, b"r#match"),
            op(VIREO_OUT_PUNCT),
            with_text(VIREO_OUT_LITERAL, b"4usize"),
            with_text(VIREO_OUT_STRING, b""),
            op(VIREO_OUT_CLOSE),
        ];
        assert_eq!(check(&ops), Ok(()));
        assert_eq!(check(&[]), Ok(()));
    }

    #[test]
    fn names_each_malformed_op() {
        let null_text = VireoOutToken {
            text_len: 3,
            ..op(VIREO_OUT_LITERAL)
        };
        let cases: Vec<(Vec<VireoOutToken>, &str)> = vec![
            (vec![op(VIREO_OUT_OPEN)], "a group was left open"),
            (
                vec![op(VIREO_OUT_CLOSE)],
                "a group closed that was never opened",
            ),
            (
                vec![op(VIREO_OUT_OPEN), op(VIREO_OUT_CLOSE), op(VIREO_OUT_CLOSE)],
                "a group closed that was never opened",
            ),
            (
                vec![VireoOutToken {
                    handle: 1,
                    ..op(VIREO_OUT_HOST)
                }],
                "unknown token handle 1",
            ),
            (
                vec![VireoOutToken {
                    span: 2,
                    ..op(VIREO_OUT_PUNCT)
                }],
                "unknown span id 2",
            ),
            (
                vec![VireoOutToken {
                    ch: b'a',
                    ..op(VIREO_OUT_PUNCT)
                }],
                "`a` is not a punctuation",
            ),
            (
                vec![VireoOutToken {
                    spacing: 2,
                    ..op(VIREO_OUT_PUNCT)
                }],
                "unknown spacing 2",
            ),
            (
                vec![VireoOutToken {
                    delimiter: 4,
                    ..op(VIREO_OUT_OPEN)
                }],
                "unknown delimiter 4",
            ),
            (
                vec![with_text(VIREO_OUT_IDENT, b"r#")],
                "an empty identifier",
            ),
            (
                vec![with_text(VIREO_OUT_STRING, b"\xff")],
                "text that is not UTF-8",
            ),
            (vec![null_text], "a null pointer with a length"),
            (vec![op(7)], "unknown op 7"),
        ];
        for (ops, want) in cases {
            let got = check(&ops).expect_err(want);
            assert!(got.contains(want), "{got:?} should name {want:?}");
        }
    }
}
