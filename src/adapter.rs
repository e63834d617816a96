//! The adapter: one expansion is one `Context`. It numbers the spans and
//! trees it hands to the core, converts a group's contents only when the
//! core enters it, and rebuilds the core's answer. Nothing survives the
//! call.
//!
//! A user's `cargo build` compiles this file without optimisation, and it
//! runs once per token of every expansion, so the per-token paths keep to
//! plain loops, slice indexing and `match`: there, every iterator adaptor,
//! closure and `?` is a call of its own.

use crate::abi::*;
use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::ffi::c_void;
use std::panic::{catch_unwind, AssertUnwindSafe};
use std::str::FromStr;

pub(crate) fn attribute(
    entry: AttributeEntry,
    args: TokenStream,
    item: TokenStream,
) -> TokenStream {
    let mut context = Context::new();
    let (Ok(args), Ok(item)) = (context.convert(args), context.convert(item)) else {
        out_of_memory()
    };
    // SAFETY: both streams point into `context`, which outlives the call.
    context.expand(|host, out| unsafe { entry(host, args, item, out) })
}

pub(crate) fn function(entry: FunctionEntry, input: TokenStream) -> TokenStream {
    let mut context = Context::new();
    let Ok(input) = context.convert(input) else {
        out_of_memory()
    };
    // SAFETY: as in `attribute`.
    context.expand(|host, out| unsafe { entry(host, input, out) })
}

/// The one answer when the adapter's own memory cannot grow, in the core's
/// words for the same failure. A `Vec` or `String` that fails to grow
/// aborts the process: the compiler, or the IDE's macro server with every
/// crate's macros in it. So the adapter grows its own memory only through
/// `try_reserve`, and a refusal ends the expansion here, as a failure the
/// host reports.
const OUT_OF_MEMORY: &str = "vireo_macros ran out of memory during this expansion";

/// The allocator refused to grow one of the adapter's own blocks.
struct OutOfMemory;

fn out_of_memory() -> ! {
    std::panic::panic_any(OUT_OF_MEMORY)
}

/// Room for `n` more items in `v`, or `OutOfMemory`: every growth of the
/// adapter's own memory asks here. The tests refuse it on demand
/// (`out_of_memory_tests`); the product only asks the allocator.
fn reserve<T>(v: &mut Vec<T>, n: usize) -> Result<(), OutOfMemory> {
    #[cfg(test)]
    if out_of_memory_tests::refused() {
        return Err(OutOfMemory);
    }
    match v.try_reserve(n) {
        Ok(()) => Ok(()),
        Err(_) => Err(OutOfMemory),
    }
}

/// Room for one more item in `v`, made as `push` would make it.
fn room_for_one<T>(v: &mut Vec<T>) -> Result<(), OutOfMemory> {
    if v.len() == v.capacity() {
        return reserve(v, 1);
    }
    Ok(())
}

/// `item` pushed onto `v`, or `OutOfMemory`.
fn push<T>(v: &mut Vec<T>, item: T) -> Result<(), OutOfMemory> {
    if v.len() == v.capacity() && reserve(v, 1).is_err() {
        return Err(OutOfMemory);
    }
    v.push(item);
    Ok(())
}

/// A copy of `text` that the core's release leaves alive, or `OutOfMemory`.
fn owned(text: &str) -> Result<String, OutOfMemory> {
    let mut bytes = Vec::new();
    if reserve(&mut bytes, text.len()).is_err() {
        return Err(OutOfMemory);
    }
    bytes.extend_from_slice(text.as_bytes());
    // SAFETY: the bytes are those of a `str`.
    Ok(unsafe { String::from_utf8_unchecked(bytes) })
}

/// Whether `n` more trees fit beside what is held: asked before the host
/// is given a group's trees to concatenate, as it copies them once more.
fn room_for_trees(n: usize) -> bool {
    reserve(&mut Vec::<TokenTree>::new(), n).is_ok()
}

/// Everything the core may point at during one call. Texts and record arrays
/// are separate heap blocks, so pushing more of them never moves what was
/// already handed out.
struct Context {
    /// Handle -> the tree; its span has the id `handle + 1` (`span_of`).
    trees: Vec<TokenTree>,
    texts: Vec<String>,
    /// How many more texts fit in `texts` without it growing.
    text_room: usize,
    records: Vec<Vec<VireoInToken>>,
    /// A level's conversion ran out of memory: a fetch then fails for the
    /// core, and the answer is `OUT_OF_MEMORY`.
    out_of_memory: bool,
}

impl Context {
    fn new() -> Context {
        Context {
            trees: Vec::new(),
            texts: Vec::new(),
            text_room: 0,
            records: Vec::new(),
            out_of_memory: false,
        }
    }

    /// One level of `stream` as records; nested groups travel as handles.
    /// The vectors are grown once, through `try_reserve`, for the whole
    /// level, so that the per-token pushes do not reallocate.
    fn convert(&mut self, stream: TokenStream) -> Result<VireoInStream, OutOfMemory> {
        let trees = stream.into_iter();
        // The host's iterator is a vector's, so its length is exact and the
        // pushes below stay within what is reserved here.
        let (room, _) = trees.size_hint();
        let mut records = Vec::new();
        if reserve(&mut records, room).is_err()
            || reserve(&mut self.trees, room).is_err()
            || room_for_one(&mut self.records).is_err()
        {
            return Err(OutOfMemory);
        }
        for tree in trees {
            let record = self.record(tree);
            records.push(record);
        }
        if self.out_of_memory {
            return Err(OutOfMemory);
        }
        let view = VireoInStream {
            tokens: records.as_ptr(),
            len: records.len(),
        };
        self.records.push(records);
        Ok(view)
    }

    fn record(&mut self, tree: TokenTree) -> VireoInToken {
        let handle = id(self.trees.len());
        let mut r = VireoInToken {
            text: std::ptr::null(),
            text_len: 0,
            span: handle + 1,
            handle,
            tag: VIREO_PUNCT,
            delimiter: 0,
            spacing: VIREO_ALONE,
            ch: 0,
        };
        // Spans cannot be compared, so every tree's is an id of its own.
        match &tree {
            TokenTree::Group(g) => {
                r.tag = VIREO_GROUP;
                r.delimiter = delimiter_code(g.delimiter());
            }
            TokenTree::Ident(i) => self.set_text(&mut r, VIREO_IDENT, i.to_string()),
            TokenTree::Literal(l) => self.set_text(&mut r, VIREO_LITERAL, l.to_string()),
            TokenTree::Punct(p) => {
                let ch = p.as_char() as u32;
                r.ch = if ch < 0x80 { ch as u8 } else { b'?' };
                r.spacing = match p.spacing() {
                    Spacing::Joint => VIREO_JOINT,
                    Spacing::Alone => VIREO_ALONE,
                };
            }
        }
        self.trees.push(tree);
        r
    }

    /// A token's text is one allocation of what the host already holds. The
    /// vector of them grows through `text_room`, which only the texts use.
    fn set_text(&mut self, r: &mut VireoInToken, tag: u8, text: String) {
        if self.text_room == 0 && !self.make_text_room() {
            self.out_of_memory = true;
            return;
        }
        self.text_room -= 1;
        r.tag = tag;
        r.text = text.as_ptr();
        r.text_len = id(text.len());
        self.texts.push(text);
    }

    /// Doubles the room for texts, as `push` would, but without aborting.
    fn make_text_room(&mut self) -> bool {
        let more = self.texts.len().max(16);
        if reserve(&mut self.texts, more).is_err() {
            return false;
        }
        self.text_room = self.texts.capacity() - self.texts.len();
        true
    }

    /// The contents of the group behind `handle`, converted on first request.
    fn fetch(&mut self, handle: u32) -> Option<VireoInStream> {
        match self.trees.get(handle as usize) {
            Some(TokenTree::Group(g)) => {
                let inner = g.stream();
                match self.convert(inner) {
                    Ok(view) => Some(view),
                    Err(OutOfMemory) => {
                        self.out_of_memory = true;
                        None
                    }
                }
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
        // The core has read the records; its answer may still point at the
        // texts. What goes back is built with less held.
        self.records = Vec::new();
        let built = match result.0.status {
            VIREO_STATUS_OK => self.rebuild(&result.0),
            VIREO_STATUS_FAILED => match text(result.0.message, result.0.message_len) {
                Ok(message) => match owned(message) {
                    Ok(message) => Err(message),
                    Err(OutOfMemory) => out_of_memory(),
                },
                Err(fault) => Err(fault),
            },
            other => Err(format!(
                "vireo_macros: the core answered with unknown status {other}"
            )),
        };
        drop(result);
        if self.out_of_memory {
            out_of_memory();
        }
        match built {
            Ok(stream) => stream,
            // The message itself is the payload: formatting it would copy it.
            Err(message) => std::panic::panic_any(message),
        }
    }

    /// The core's ops as a stream, checked while they are built.
    fn rebuild(&mut self, result: &VireoResult) -> Result<TokenStream, String> {
        let ops = slice(result.tokens, result.len)?;
        let trees = self.trees.len();
        let Ok(uses) = count_uses(ops, trees) else {
            out_of_memory()
        };
        let mut builder = Builder {
            trees: &mut self.trees,
            uses,
            current: Vec::new(),
            outer: Vec::new(),
            spare: Vec::new(),
            out_of_memory: false,
        };
        walk_ops(ops, trees + 1, trees, &mut builder)?;
        if builder.out_of_memory || !room_for_trees(builder.current.len()) {
            out_of_memory();
        }
        Ok(TokenStream::from_iter(builder.current))
    }
}

/// How often the ops hand back each tree, at most `u8::MAX`. A tree is moved
/// out at its last use and cloned before: a group's clone and its drop are
/// each a call into the host.
fn count_uses(ops: &[VireoOutToken], trees: usize) -> Result<Vec<u8>, OutOfMemory> {
    let mut uses = Vec::new();
    if reserve(&mut uses, trees).is_err() {
        return Err(OutOfMemory);
    }
    uses.resize(trees, 0u8);
    let mut i = 0;
    while i < ops.len() {
        let op = &ops[i];
        i += 1;
        // An unknown handle is left for walk_ops to report.
        let host = op.op == VIREO_OUT_HOST || op.op == VIREO_OUT_HOST_AT;
        if host && (op.handle as usize) < trees {
            let n = &mut uses[op.handle as usize];
            *n = n.saturating_add(1);
        }
    }
    Ok(uses)
}

/// One checked op that is not a delimiter.
enum Leaf<'a> {
    /// A valid handle, and whether the tree takes the op's span.
    Host(usize, bool),
    /// A non-empty name, without its `r#`, and whether it had one.
    Ident(&'a str, bool),
    Punct(char, Spacing),
    Literal(&'a str),
    String(&'a str),
}

/// Where `walk_ops` hands the ops, in order; groups arrive balanced.
trait Sink<'a> {
    fn open(&mut self, delimiter: Delimiter, span: u32);
    fn close(&mut self);
    fn leaf(&mut self, leaf: Leaf<'a>, span: u32) -> Result<(), String>;
}

/// One pass over the core's ops. Everything that can be checked without the
/// compiler is checked before `sink` sees an op: known op codes, handles,
/// span ids and field values, valid texts, and balanced groups. Only a
/// literal's text is left for `Literal::from_str` to judge.
// `?` is avoided on this path: unoptimised, each one is a call.
#[allow(clippy::question_mark)]
fn walk_ops<'a>(
    ops: &'a [VireoOutToken],
    spans: usize,
    trees: usize,
    sink: &mut impl Sink<'a>,
) -> Result<(), String> {
    let mut depth = 0usize;
    let mut i = 0;
    while i < ops.len() {
        let op = &ops[i];
        i += 1;
        if op.span as usize >= spans {
            return Err(malformed(&format!("unknown span id {}", op.span)));
        }
        match op.op {
            VIREO_OUT_OPEN => match delimiter_from(op.delimiter) {
                Some(delimiter) => {
                    depth += 1;
                    sink.open(delimiter, op.span);
                }
                None => return Err(malformed(&format!("unknown delimiter {}", op.delimiter))),
            },
            VIREO_OUT_CLOSE if depth == 0 => {
                return Err(malformed("a group closed that was never opened"));
            }
            VIREO_OUT_CLOSE => {
                depth -= 1;
                sink.close();
            }
            _ => {
                let leaf = match leaf(op, trees) {
                    Ok(leaf) => leaf,
                    Err(fault) => return Err(fault),
                };
                if let Err(fault) = sink.leaf(leaf, op.span) {
                    return Err(fault);
                }
            }
        }
    }
    if depth != 0 {
        return Err(malformed("a group was left open"));
    }
    Ok(())
}

fn leaf(op: &VireoOutToken, trees: usize) -> Result<Leaf<'_>, String> {
    match op.op {
        VIREO_OUT_HOST | VIREO_OUT_HOST_AT if op.handle as usize >= trees => {
            Err(malformed(&format!("unknown token handle {}", op.handle)))
        }
        VIREO_OUT_HOST => Ok(Leaf::Host(op.handle as usize, false)),
        VIREO_OUT_HOST_AT => Ok(Leaf::Host(op.handle as usize, true)),
        VIREO_OUT_IDENT => {
            let name = text(op.text, op.text_len as usize)?;
            let bytes = name.as_bytes();
            let raw = bytes.len() >= 2 && bytes[0] == b'r' && bytes[1] == b'#';
            let name = if raw { &name[2..] } else { name };
            if name.is_empty() {
                return Err(malformed("an empty identifier"));
            }
            Ok(Leaf::Ident(name, raw))
        }
        VIREO_OUT_PUNCT => match (punct_char(op.ch), spacing_from(op.spacing)) {
            (Some(ch), Some(spacing)) => Ok(Leaf::Punct(ch, spacing)),
            (None, _) => Err(malformed(&format!(
                "`{}` is not a punctuation character",
                op.ch.escape_ascii()
            ))),
            (_, None) => Err(malformed(&format!("unknown spacing {}", op.spacing))),
        },
        VIREO_OUT_LITERAL => Ok(Leaf::Literal(text(op.text, op.text_len as usize)?)),
        VIREO_OUT_STRING => Ok(Leaf::String(text(op.text, op.text_len as usize)?)),
        other => Err(malformed(&format!("unknown op {other}"))),
    }
}

/// The sink that only lets `walk_ops` check.
#[cfg(test)]
struct Check;

#[cfg(test)]
impl<'a> Sink<'a> for Check {
    fn open(&mut self, _: Delimiter, _: u32) {}
    fn close(&mut self) {}
    fn leaf(&mut self, _: Leaf<'a>, _: u32) -> Result<(), String> {
        Ok(())
    }
}

#[cfg(test)]
fn check_ops(ops: &[VireoOutToken], spans: usize, trees: usize) -> Result<(), String> {
    walk_ops(ops, spans, trees, &mut Check)
}

/// Builds the stream with an explicit stack, so output of any depth is safe.
struct Builder<'a> {
    trees: &'a mut [TokenTree],
    /// The uses of each tree still to come (`count_uses`).
    uses: Vec<u8>,
    /// The trees of the innermost open group, or of the top level.
    current: Vec<TokenTree>,
    /// The groups around it, innermost last.
    outer: Vec<Frame>,
    /// Emptied tree vectors, reused so that a group costs no allocation.
    spare: Vec<Vec<TokenTree>>,
    /// A vector could not grow: the rest is skipped and the answer is
    /// `OUT_OF_MEMORY`.
    out_of_memory: bool,
}

/// An open group: its delimiter and span id, and the trees of the level that
/// holds it, written so far.
struct Frame {
    delimiter: Delimiter,
    span: u32,
    trees: Vec<TokenTree>,
}

impl<'a> Sink<'a> for Builder<'a> {
    #[allow(clippy::manual_unwrap_or_default)] // a plain match costs no call
    fn open(&mut self, delimiter: Delimiter, span: u32) {
        let fresh = match self.spare.pop() {
            Some(trees) => trees,
            None => Vec::new(),
        };
        let trees = std::mem::replace(&mut self.current, fresh);
        let frame = Frame {
            delimiter,
            span,
            trees,
        };
        if push(&mut self.outer, frame).is_err() {
            self.out_of_memory = true;
        }
    }

    fn close(&mut self) {
        let Some(mut frame) = self.outer.pop() else {
            return; // walk_ops balances the groups, or an open ran out of memory
        };
        // All the room the close takes is made before the host is called.
        if self.out_of_memory
            || room_for_one(&mut self.spare).is_err()
            || room_for_one(&mut frame.trees).is_err()
            || !room_for_trees(self.current.len())
        {
            self.out_of_memory = true;
            return;
        }
        // The host concatenates a group's trees once.
        let mut group = Group::new(frame.delimiter, self.current.drain(..).collect());
        group.set_span(span_of(self.trees, frame.span));
        let emptied = std::mem::replace(&mut self.current, frame.trees);
        self.spare.push(emptied);
        self.current.push(TokenTree::Group(group));
    }

    fn leaf(&mut self, leaf: Leaf<'a>, span_id: u32) -> Result<(), String> {
        // The room comes first, so that no tree is made to be dropped.
        if self.out_of_memory || room_for_one(&mut self.current).is_err() {
            self.out_of_memory = true;
            return Ok(());
        }
        let span = span_of(self.trees, span_id);
        let tree = match leaf {
            Leaf::Host(handle, at_span) => {
                let mut tree = match self.uses[handle] {
                    // Its last use: a token without a host handle stays.
                    1 => {
                        let stays = placeholder(self.trees[handle].span());
                        std::mem::replace(&mut self.trees[handle], stays)
                    }
                    u8::MAX => self.trees[handle].clone(),
                    _ => {
                        self.uses[handle] -= 1;
                        self.trees[handle].clone()
                    }
                };
                // A group's `set_span` gives both its delimiters the span.
                if at_span {
                    tree.set_span(span);
                }
                tree
            }
            Leaf::Ident(name, false) => TokenTree::Ident(Ident::new(name, span)),
            Leaf::Ident(name, true) => TokenTree::Ident(Ident::new_raw(name, span)),
            Leaf::Punct(ch, spacing) => {
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(span);
                TokenTree::Punct(punct)
            }
            Leaf::Literal(source) => match Literal::from_str(source) {
                Ok(mut literal) => {
                    literal.set_span(span);
                    TokenTree::Literal(literal)
                }
                Err(_) => return Err(malformed(&format!("`{source}` is not one literal"))),
            },
            Leaf::String(value) => {
                let mut literal = Literal::string(value);
                literal.set_span(span);
                TokenTree::Literal(literal)
            }
        };
        self.current.push(tree);
        Ok(())
    }
}

/// What stays in `Context::trees` where a tree was moved out: its span, for
/// the ops that name it.
fn placeholder(span: Span) -> TokenTree {
    let mut punct = Punct::new('.', Spacing::Alone);
    punct.set_span(span);
    TokenTree::Punct(punct)
}

/// Span id -> span: id 0 is the call site, and id `h + 1` the span of the
/// tree of handle `h`. `walk_ops` has checked the id.
fn span_of(trees: &[TokenTree], id: u32) -> Span {
    match id {
        0 => Span::call_site(),
        _ => trees[id as usize - 1].span(),
    }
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

fn id(n: usize) -> u32 {
    // u32::MAX is the core's "no handle"; nothing real comes near it.
    if n < u32::MAX as usize {
        n as u32
    } else {
        panic!("vireo_macros: too many tokens in one expansion")
    }
}

fn malformed(what: &str) -> String {
    format!("vireo_macros: malformed expansion from the core: {what}")
}

fn text<'a>(ptr: *const u8, len: usize) -> Result<&'a str, String> {
    match std::str::from_utf8(slice(ptr, len)?) {
        Ok(text) => Ok(text),
        Err(_) => Err(malformed("text that is not UTF-8")),
    }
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
        Delimiter::Parenthesis => VIREO_PARENTHESIS,
        Delimiter::Brace => VIREO_BRACE,
        Delimiter::Bracket => VIREO_BRACKET,
        Delimiter::None => VIREO_NONE,
    }
}

fn delimiter_from(code: u8) -> Option<Delimiter> {
    match code {
        VIREO_PARENTHESIS => Some(Delimiter::Parenthesis),
        VIREO_BRACE => Some(Delimiter::Brace),
        VIREO_BRACKET => Some(Delimiter::Bracket),
        VIREO_NONE => Some(Delimiter::None),
        _ => None,
    }
}

fn spacing_from(code: u8) -> Option<Spacing> {
    match code {
        VIREO_ALONE => Some(Spacing::Alone),
        VIREO_JOINT => Some(Spacing::Joint),
        _ => None,
    }
}

/// The characters `Punct::new` accepts; it panics on anything else, so a
/// fault is named instead.
fn punct_char(ch: u8) -> Option<char> {
    match ch {
        b'=' | b'<' | b'>' | b'!' | b'~' | b'+' | b'-' | b'*' | b'/' | b'%' | b'^' | b'&'
        | b'|' | b'@' | b'.' | b',' | b';' | b':' | b'#' | b'$' | b'?' | b'\'' => Some(ch as char),
        _ => None,
    }
}

#[cfg(test)]
mod out_of_memory_tests;

#[cfg(test)]
mod tests {
    use super::*;

    // Exactly the characters of host/tokens/punct.def, and the `'` of a lifetime.
    #[test]
    fn punctuation_is_that_of_host_punct_def() {
        let mut listed: Vec<u8> = include_str!("../host/tokens/punct.def")
            .lines()
            .filter_map(|line| line.strip_prefix("VIREO_PUNCT_CHAR('"))
            .map(|rest| rest.as_bytes()[0])
            .collect();
        assert_eq!(listed.len(), 21);
        listed.push(b'\'');
        for ch in 0..=u8::MAX {
            let want = listed.contains(&ch);
            assert_eq!(punct_char(ch).is_some(), want, "{}", ch.escape_ascii());
        }
    }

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
            op(VIREO_OUT_HOST_AT),
            with_text(VIREO_OUT_IDENT, b"r#match"),
            op(VIREO_OUT_PUNCT),
            with_text(VIREO_OUT_LITERAL, b"4usize"),
            with_text(VIREO_OUT_STRING, b""),
            op(VIREO_OUT_CLOSE),
        ];
        assert_eq!(check(&ops), Ok(()));
        assert_eq!(check(&[]), Ok(()));
    }

    // A tree handed back n times is cloned n - 1 times and moved out at the
    // last; from 255 uses on it is always cloned.
    #[test]
    fn counts_the_uses_of_each_tree() {
        let host = |handle| VireoOutToken {
            handle,
            ..op(VIREO_OUT_HOST)
        };
        let cases: Vec<(Vec<VireoOutToken>, Vec<u8>)> = vec![
            (vec![], vec![0, 0, 0]),
            (vec![host(0), host(2), host(0)], vec![2, 0, 1]),
            (
                vec![
                    host(2),
                    VireoOutToken {
                        handle: 2,
                        ..op(VIREO_OUT_HOST_AT)
                    },
                ],
                vec![0, 0, 2],
            ),
            // Texts and groups of the core's own, and an unknown handle.
            (
                vec![
                    op(VIREO_OUT_OPEN),
                    host(1),
                    host(3),
                    op(VIREO_OUT_PUNCT),
                    op(VIREO_OUT_CLOSE),
                ],
                vec![0, 1, 0],
            ),
            ((0..300).map(|_| host(1)).collect(), vec![0, 255, 0]),
        ];
        for (ops, want) in cases {
            assert_eq!(count_uses(&ops, 3).ok(), Some(want));
        }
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
                    handle: 2,
                    ..op(VIREO_OUT_HOST_AT)
                }],
                "unknown token handle 2",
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
            (vec![op(8)], "unknown op 8"),
        ];
        for (ops, want) in cases {
            let got = check(&ops).expect_err(want);
            assert!(got.contains(want), "{got:?} should name {want:?}");
        }
    }
}
