//! The adapter: one expansion is one `Context`. It numbers the spans and
//! trees it hands to the core, converts a group's contents only when the
//! core enters it, and rebuilds the core's answer. Nothing survives the
//! call.
//!
//! A user's `cargo build` compiles this file without optimisation, and it
//! runs once per token of every expansion, so the per-token paths keep to
//! plain loops, slice indexing and `match`: there, every iterator adaptor,
//! closure and `?` is a call of its own. The same build compiles, here and
//! unoptimised, every generic function of `std` that the file calls, once
//! for each type it calls it with; so the file calls few, with few types:
//! one vector type per kind of item, one `FromIterator` (over an iterator of
//! its own), and `format!`, which writes its text in `std`'s own compiled
//! code, for the tokens' texts and the messages.

// `?` is avoided: unoptimised, each one is a call, and a function compiled
// here for each result type it meets.
#![allow(clippy::question_mark)]

use crate::abi::*;
use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};
use std::ffi::c_void;
use std::fmt::Display;
use std::panic::{catch_unwind, resume_unwind, AssertUnwindSafe};
use std::str::FromStr;

pub(crate) fn attribute(
    entry: AttributeEntry,
    args: TokenStream,
    item: TokenStream,
) -> TokenStream {
    let mut context = Context::new();
    let args = context.convert(args);
    let item = context.convert(item);
    let mut result = Owned::new();
    if !context.out_of_memory {
        let host = context.host();
        // SAFETY: the streams and the host point into `context`, which
        // outlives the call.
        unsafe { entry(&host, args, item, &mut result.0) };
    }
    context.finish(result)
}

pub(crate) fn function(entry: FunctionEntry, input: TokenStream) -> TokenStream {
    let mut context = Context::new();
    let input = context.convert(input);
    let mut result = Owned::new();
    if !context.out_of_memory {
        let host = context.host();
        // SAFETY: as in `attribute`.
        unsafe { entry(&host, input, &mut result.0) };
    }
    context.finish(result)
}

/// The one answer when the adapter's own memory cannot grow, in the core's
/// words for the same failure. A `Vec` or `String` that fails to grow
/// aborts the process: the compiler, or the IDE's macro server with every
/// crate's macros in it. So the adapter grows its own memory only through
/// `try_reserve` (`refused_growth!`), and a refusal ends the expansion here,
/// as a failure the host reports.
const OUT_OF_MEMORY: &str = "vireo_macros ran out of memory during this expansion";

fn out_of_memory() -> ! {
    fail(OUT_OF_MEMORY)
}

/// Ends the expansion with `message`, which the compiler reports as the
/// macro's failure. The panic hook has nothing to add: the host shows the
/// message alone.
fn fail<M: Send + 'static>(message: M) -> ! {
    resume_unwind(Box::new(message))
}

/// Whether `$v` could not grow by `$n` items: every growth of the adapter's
/// own memory asks here. The tests refuse it on demand
/// (`out_of_memory_tests`); the product only asks the allocator.
macro_rules! refused_growth {
    ($v:expr, $n:expr) => {
        refused()
            || match $v.try_reserve($n) {
                Ok(()) => false,
                Err(_) => true,
            }
    };
}

/// No room for one more item in `$v`, made as `push` would make it.
macro_rules! no_room_for_one {
    ($v:expr) => {
        $v.len() == $v.capacity() && refused_growth!($v, 1)
    };
}

#[cfg(not(test))]
fn refused() -> bool {
    false
}

#[cfg(test)]
use out_of_memory_tests::refused;

/// Everything the core may point at during one call. Texts and record arrays
/// are separate heap blocks, so pushing more of them never moves what was
/// already handed out.
struct Context {
    /// Handle -> the tree, and its text if it is an ident or a literal; its
    /// span has the id `handle + 1` (`span_of`).
    trees: Vec<(TokenTree, String)>,
    records: Vec<Vec<VireoInToken>>,
    /// A level's conversion ran out of memory: a fetch then fails for the
    /// core, and the answer is `OUT_OF_MEMORY`.
    out_of_memory: bool,
}

impl Context {
    fn new() -> Context {
        Context {
            trees: Vec::new(),
            records: Vec::new(),
            out_of_memory: false,
        }
    }

    /// The services of the host, for the call about to be made.
    fn host(&mut self) -> VireoHost {
        let context: *mut Context = self;
        VireoHost {
            ctx: context.cast(),
            fetch_group,
        }
    }

    /// One level of `stream` as records; nested groups travel as handles.
    /// The records and the tree table grow once, through `try_reserve`, for
    /// the whole level, so that the per-token pushes do not reallocate. Out
    /// of memory, the level is empty and `out_of_memory` is set.
    // The handle counts beside the loop: a `zip` is calls per tree.
    #[allow(clippy::explicit_counter_loop)]
    fn convert(&mut self, stream: TokenStream) -> VireoInStream {
        let trees = stream.into_iter();
        // The host's iterator is a vector's, so its length is exact and the
        // pushes below stay within what is reserved here.
        let (room, _) = trees.size_hint();
        let mut records = Vec::new();
        if refused_growth!(records, room)
            || refused_growth!(self.trees, room)
            || no_room_for_one!(self.records)
        {
            self.out_of_memory = true;
            return VireoInStream {
                tokens: std::ptr::null(),
                len: 0,
            };
        }
        // Every handle of the level is below the bound of `id`.
        id(self.trees.len() + room);
        let mut handle = self.trees.len() as u32;
        for tree in trees {
            // Spans cannot be compared, so every tree's is an id of its own.
            let mut r = VireoInToken {
                text: std::ptr::null(),
                text_len: 0,
                span: handle + 1,
                handle,
                tag: VIREO_LITERAL,
                delimiter: 0,
                spacing: VIREO_ALONE,
                ch: 0,
            };
            // A token's text is one allocation of what the host holds,
            // written as its `Display` writes it: `format!` does it in half
            // the instructions of `to_string`, whose writes are compiled here.
            let text = match &tree {
                TokenTree::Group(g) => {
                    r.tag = VIREO_GROUP;
                    r.delimiter = match g.delimiter() {
                        Delimiter::Parenthesis => VIREO_PARENTHESIS,
                        Delimiter::Brace => VIREO_BRACE,
                        Delimiter::Bracket => VIREO_BRACKET,
                        Delimiter::None => VIREO_NONE,
                    };
                    String::new()
                }
                TokenTree::Punct(p) => {
                    r.tag = VIREO_PUNCT;
                    let ch = p.as_char() as u32;
                    r.ch = if ch < 0x80 { ch as u8 } else { b'?' };
                    r.spacing = match p.spacing() {
                        Spacing::Joint => VIREO_JOINT,
                        Spacing::Alone => VIREO_ALONE,
                    };
                    String::new()
                }
                TokenTree::Ident(i) => {
                    r.tag = VIREO_IDENT;
                    format!("{i}")
                }
                TokenTree::Literal(l) => format!("{l}"),
            };
            if r.tag == VIREO_IDENT || r.tag == VIREO_LITERAL {
                r.text = text.as_ptr();
                r.text_len = id(text.len());
            }
            self.trees.push((tree, text));
            records.push(r);
            handle += 1;
        }
        let view = VireoInStream {
            tokens: records.as_ptr(),
            len: records.len(),
        };
        self.records.push(records);
        view
    }

    /// The contents of the group behind `handle`, converted on request.
    fn fetch(&mut self, handle: u32) -> Option<VireoInStream> {
        let handle = handle as usize;
        if handle >= self.trees.len() {
            return None;
        }
        let TokenTree::Group(group) = &self.trees[handle].0 else {
            return None;
        };
        let view = self.convert(group.stream());
        if self.out_of_memory {
            return None;
        }
        Some(view)
    }

    /// The core's answer in `result` as the expansion, or its failure.
    fn finish(mut self, result: Owned) -> TokenStream {
        // The core has read the records; its answer may still point at the
        // texts. What goes back is built with less held.
        self.records = Vec::new();
        if self.out_of_memory {
            out_of_memory();
        }
        let built = match result.0.status {
            VIREO_STATUS_OK => self.rebuild(&result.0),
            VIREO_STATUS_FAILED => match text(result.0.message, result.0.message_len) {
                Ok(message) => Err(owned(message)),
                Err(fault) => Err(fault),
            },
            other => Err(format!(
                "vireo_macros: the core answered with unknown status {other}"
            )),
        };
        drop(result);
        match built {
            Ok(stream) => stream,
            // The message itself is the payload: formatting it would copy it.
            Err(message) => fail(message),
        }
    }

    /// The core's ops as a stream, checked while they are built.
    fn rebuild(&mut self, result: &VireoResult) -> Result<TokenStream, String> {
        let ops = match slice(result.tokens, result.len) {
            Ok(ops) => ops,
            Err(fault) => return Err(fault),
        };
        let trees = self.trees.len();
        let Some(uses) = count_uses(ops, trees) else {
            out_of_memory()
        };
        let mut builder = Builder {
            trees: &mut self.trees,
            uses,
            stack: Vec::new(),
            frames: Vec::new(),
            out_of_memory: false,
        };
        if let Err(fault) = walk_ops(ops, trees + 1, trees, &mut builder) {
            return Err(fault);
        }
        match builder.take(0) {
            Some(stream) => Ok(stream),
            None => out_of_memory(),
        }
    }
}

/// How often the ops hand back each tree, at most `u8::MAX`; `None` out of
/// memory. A tree is moved out at its last use and cloned before: a group's
/// clone and its drop are each a call into the host.
fn count_uses(ops: &[VireoOutToken], trees: usize) -> Option<Vec<u8>> {
    let mut uses = Vec::new();
    if refused_growth!(uses, trees) {
        return None;
    }
    while uses.len() < trees {
        uses.push(0u8);
    }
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
    Some(uses)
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
            return Err(malformed("unknown span id ", &op.span, ""));
        }
        match op.op {
            VIREO_OUT_OPEN => {
                let delimiter = match op.delimiter {
                    VIREO_PARENTHESIS => Delimiter::Parenthesis,
                    VIREO_BRACE => Delimiter::Brace,
                    VIREO_BRACKET => Delimiter::Bracket,
                    VIREO_NONE => Delimiter::None,
                    _ => return Err(malformed("unknown delimiter ", &op.delimiter, "")),
                };
                depth += 1;
                sink.open(delimiter, op.span);
            }
            VIREO_OUT_CLOSE if depth == 0 => {
                return Err(malformed("a group closed that was never opened", &"", ""));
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
        return Err(malformed("a group was left open", &"", ""));
    }
    Ok(())
}

fn leaf(op: &VireoOutToken, trees: usize) -> Result<Leaf<'_>, String> {
    let host = op.op == VIREO_OUT_HOST || op.op == VIREO_OUT_HOST_AT;
    if host && op.handle as usize >= trees {
        return Err(malformed("unknown token handle ", &op.handle, ""));
    }
    if host {
        return Ok(Leaf::Host(op.handle as usize, op.op == VIREO_OUT_HOST_AT));
    }
    if op.op == VIREO_OUT_PUNCT {
        let Some(ch) = punct_char(op.ch) else {
            let ch = op.ch.escape_ascii();
            return Err(malformed("`", &ch, "` is not a punctuation character"));
        };
        return match op.spacing {
            VIREO_ALONE => Ok(Leaf::Punct(ch, Spacing::Alone)),
            VIREO_JOINT => Ok(Leaf::Punct(ch, Spacing::Joint)),
            other => Err(malformed("unknown spacing ", &other, "")),
        };
    }
    if op.op != VIREO_OUT_IDENT && op.op != VIREO_OUT_LITERAL && op.op != VIREO_OUT_STRING {
        return Err(malformed("unknown op ", &op.op, ""));
    }
    let text = match text(op.text, op.text_len as usize) {
        Ok(text) => text,
        Err(fault) => return Err(fault),
    };
    match op.op {
        VIREO_OUT_IDENT => {
            let bytes = text.as_bytes();
            let raw = bytes.len() >= 2 && bytes[0] == b'r' && bytes[1] == b'#';
            let name = if raw { text.split_at(2).1 } else { text };
            if name.is_empty() {
                return Err(malformed("an empty identifier", &"", ""));
            }
            Ok(Leaf::Ident(name, raw))
        }
        VIREO_OUT_LITERAL => Ok(Leaf::Literal(text)),
        _ => Ok(Leaf::String(text)),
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
    trees: &'a mut [(TokenTree, String)],
    /// The uses of each tree still to come (`count_uses`).
    uses: Vec<u8>,
    /// The trees of the top level and of every open group, outermost first.
    stack: Vec<TokenTree>,
    /// The open groups, innermost last.
    frames: Vec<Frame>,
    /// A vector could not grow: the rest is skipped and the answer is
    /// `OUT_OF_MEMORY`.
    out_of_memory: bool,
}

/// An open group: its delimiter and span id, and where its trees begin on
/// the stack.
struct Frame {
    delimiter: Delimiter,
    span: u32,
    start: usize,
}

impl Builder<'_> {
    /// The trees from `start` on, taken off the stack as one stream; `None`
    /// out of memory.
    fn take(&mut self, start: usize) -> Option<TokenStream> {
        // The host copies the trees once more before it concatenates them:
        // the room for that copy is asked for first.
        let end = self.stack.len();
        if self.out_of_memory || refused_growth!(Vec::<TokenTree>::new(), end - start) {
            self.out_of_memory = true;
            return None;
        }
        // The stack ends at `start` before the host reads a tree, so a panic
        // of the host leaks the trees it has not read instead of dropping
        // twice those it has.
        // SAFETY: `start <= end`, the stack's length.
        unsafe { self.stack.set_len(start) };
        let tail = Tail {
            stack: &mut self.stack,
            next: start,
            end,
        };
        Some(TokenStream::from_iter(tail))
    }
}

/// The trees past a stack's length, `next` to `end`, each read out once:
/// what `Vec::drain` does, in less code.
struct Tail<'a> {
    stack: &'a mut Vec<TokenTree>,
    next: usize,
    end: usize,
}

impl Iterator for Tail<'_> {
    type Item = TokenTree;

    fn next(&mut self) -> Option<TokenTree> {
        if self.next == self.end {
            return None;
        }
        // SAFETY: `next < end`, within the stack's capacity, is a tree the
        // stack no longer owns and that is read only here.
        let tree = unsafe { self.stack.as_ptr().add(self.next).read() };
        self.next += 1;
        Some(tree)
    }

    // Exact: the host sizes its copy by it.
    fn size_hint(&self) -> (usize, Option<usize>) {
        (self.end - self.next, Some(self.end - self.next))
    }
}

impl<'a> Sink<'a> for Builder<'a> {
    fn open(&mut self, delimiter: Delimiter, span: u32) {
        if self.out_of_memory || no_room_for_one!(self.frames) {
            self.out_of_memory = true;
            return;
        }
        let start = self.stack.len();
        self.frames.push(Frame {
            delimiter,
            span,
            start,
        });
    }

    fn close(&mut self) {
        if self.out_of_memory {
            return;
        }
        let Some(frame) = self.frames.pop() else {
            return; // walk_ops balances the groups
        };
        // All the room the close takes is made before the host is called:
        // the group's place on the stack is that of its first tree, if it
        // has one.
        if self.stack.capacity() == frame.start && refused_growth!(self.stack, 1) {
            self.out_of_memory = true;
            return;
        }
        let Some(stream) = self.take(frame.start) else {
            return;
        };
        let mut group = Group::new(frame.delimiter, stream);
        group.set_span(span_of(self.trees, frame.span));
        self.stack.push(TokenTree::Group(group));
    }

    fn leaf(&mut self, leaf: Leaf<'a>, span_id: u32) -> Result<(), String> {
        // The room comes first, so that no tree is made to be dropped.
        if self.out_of_memory || no_room_for_one!(self.stack) {
            self.out_of_memory = true;
            return Ok(());
        }
        let span = span_of(self.trees, span_id);
        let tree = match leaf {
            Leaf::Host(handle, at_span) => {
                let mut tree = match self.uses[handle] {
                    // Its last use: a token without a host handle stays.
                    1 => {
                        let stays = placeholder(self.trees[handle].0.span());
                        std::mem::replace(&mut self.trees[handle].0, stays)
                    }
                    u8::MAX => self.trees[handle].0.clone(),
                    _ => {
                        self.uses[handle] -= 1;
                        self.trees[handle].0.clone()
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
                Err(_) => return Err(malformed("`", &source, "` is not one literal")),
            },
            Leaf::String(value) => {
                let mut literal = Literal::string(value);
                literal.set_span(span);
                TokenTree::Literal(literal)
            }
        };
        self.stack.push(tree);
        Ok(())
    }
}

/// What stays in `Context::trees` where a tree was moved out: its span, for
/// the ops that name it. Its text stays too, for the core's answer may
/// point at it.
fn placeholder(span: Span) -> TokenTree {
    let mut punct = Punct::new('.', Spacing::Alone);
    punct.set_span(span);
    TokenTree::Punct(punct)
}

/// Span id -> span: id 0 is the call site, and id `h + 1` the span of the
/// tree of handle `h`. `walk_ops` has checked the id.
fn span_of(trees: &[(TokenTree, String)], id: u32) -> Span {
    match id {
        0 => Span::call_site(),
        _ => trees[id as usize - 1].0.span(),
    }
}

/// A result the core filled; released exactly once, also on panic.
struct Owned(VireoResult);

impl Owned {
    /// A zeroed result, for the core to fill.
    fn new() -> Owned {
        Owned(VireoResult {
            status: VIREO_STATUS_OK,
            tokens: std::ptr::null(),
            len: 0,
            message: std::ptr::null(),
            message_len: 0,
            owner: std::ptr::null_mut(),
        })
    }
}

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
        fail("vireo_macros: too many tokens in one expansion")
    }
}

/// The message for ops the compiler would refuse: `before`, `value` and
/// `after` name the fault.
fn malformed(before: &str, value: &dyn Display, after: &str) -> String {
    format!("vireo_macros: malformed expansion from the core: {before}{value}{after}")
}

/// A copy of `text` that the core's release leaves alive.
fn owned(text: &str) -> String {
    let mut copy = String::new();
    if refused_growth!(copy, text.len()) {
        out_of_memory();
    }
    copy.push_str(text);
    copy
}

fn text<'a>(ptr: *const u8, len: usize) -> Result<&'a str, String> {
    let bytes = match slice(ptr, len) {
        Ok(bytes) => bytes,
        Err(fault) => return Err(fault),
    };
    match std::str::from_utf8(bytes) {
        Ok(text) => Ok(text),
        Err(_) => Err(malformed("text that is not UTF-8", &"", "")),
    }
}

fn slice<'a, T>(ptr: *const T, len: usize) -> Result<&'a [T], String> {
    if len == 0 {
        return Ok(&[]);
    }
    if ptr.is_null() {
        return Err(malformed("a null pointer with a length", &"", ""));
    }
    // SAFETY: the core keeps `len` items at `ptr` alive until vireo_release.
    Ok(unsafe { std::slice::from_raw_parts(ptr, len) })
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

    // Each leaf op as `walk_ops` hands it on: the handle and whether the op
    // sets its span, the name without `r#`, the character and spacing, the
    // texts.
    #[test]
    fn reads_each_leaf_op() {
        let leaf_of = |op: VireoOutToken| match leaf(&op, 1) {
            Ok(Leaf::Host(handle, at)) => format!("host {handle} at {at}"),
            Ok(Leaf::Ident(name, raw)) => format!("ident {name} raw {raw}"),
            Ok(Leaf::Punct(ch, spacing)) => format!("punct {ch} {spacing:?}"),
            Ok(Leaf::Literal(text)) => format!("literal {text}"),
            Ok(Leaf::String(text)) => format!("string {text}"),
            Err(fault) => fault,
        };
        let cases = [
            (op(VIREO_OUT_HOST), "host 0 at false"),
            (op(VIREO_OUT_HOST_AT), "host 0 at true"),
            (
                with_text(VIREO_OUT_IDENT, b"r#match"),
                "ident match raw true",
            ),
            (with_text(VIREO_OUT_IDENT, b"r"), "ident r raw false"),
            (
                VireoOutToken {
                    ch: b'#',
                    spacing: VIREO_JOINT,
                    ..op(VIREO_OUT_PUNCT)
                },
                "punct # Joint",
            ),
            (op(VIREO_OUT_PUNCT), "punct ; Alone"),
            (with_text(VIREO_OUT_LITERAL, b"'\\n'"), "literal '\\n'"),
            (
                with_text(VIREO_OUT_STRING, b"two words"),
                "string two words",
            ),
        ];
        for (op, want) in cases {
            assert_eq!(leaf_of(op), want);
        }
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
            assert_eq!(count_uses(&ops, 3), Some(want));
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
                "`a` is not a punctuation character",
            ),
            (
                vec![VireoOutToken {
                    ch: b'\n',
                    ..op(VIREO_OUT_PUNCT)
                }],
                "`\\n` is not a punctuation character",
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
            (vec![with_text(VIREO_OUT_IDENT, b"")], "an empty identifier"),
            (
                vec![with_text(VIREO_OUT_STRING, b"\xff")],
                "text that is not UTF-8",
            ),
            (vec![null_text], "a null pointer with a length"),
            (vec![op(8)], "unknown op 8"),
        ];
        for (ops, want) in cases {
            let got = check(&ops).expect_err(want);
            let want = format!("vireo_macros: malformed expansion from the core: {want}");
            assert_eq!(got, want);
        }
    }
}
