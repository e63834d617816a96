"""The IDE cases: each an attribute macro of the plug-in applied to an item,
expanded by the IDE's macro server.

`item` and `attr` are Rust text, `⟦ ... ⟧` an invisible group. The output,
printed one line as `tokens.to_text` does (`fn main () { a . b ; }`), must
equal `text`, or start with `start` and end with `end`. `errors` is the
number of `::core::compile_error!` at its top level (with `text`, the text
already says). `braces`, a piece of `item`, is what both braces of the
emitted `async` block must span. A case with `known_failure` is expected to fail, for the
reason given: the stage fails when it passes, so that the mark comes off.
"""

from __future__ import annotations

from dataclasses import dataclass
from pathlib import Path
from typing import Optional


@dataclass
class Case:
    name: str
    macro: str
    item: str
    attr: str = ""
    text: Optional[str] = None
    start: str = ""
    end: str = ""
    errors: Optional[int] = None
    braces: str = ""
    known_failure: str = ""


# The end of every rewritten function: the runtime tail of the unit tests'
# fixture (its first line the expression, its second the tail around it),
# from after the call that builds the runtime, with no cfg checks, and the
# brace that closes the function.
_EXPRESSION, _TAIL = (Path(__file__).resolve().parent.parent / "unit" / "runtime_tail.txt"
                      ).read_text(encoding="utf-8").splitlines()
RUNTIME_TAIL = _TAIL.replace("{checks}", "").replace("{expression}", _EXPRESSION).split(
    "{build}", 1)[1] + " }"

CASES = [
    Case("main_fail gives its one error and drops the item", "main_fail", "async fn main() {}",
         text=':: core :: compile_error ! '
              '{ "The #[vireo::main] macro requires rt or rt-multi-thread." }'),
    # Mid-typing: an unfinished expression in the body, which the macro
    # carries unread, and a missing comma between the arguments.
    Case("a half-typed function comes back rewritten with one error", "main",
         "async fn main() { let port = config.; serve(port).await; }",
         attr='flavor = "current_thread" worker_threads = 2',
         start="fn main () { let body = async { let port = config .; serve (port) . await ; } ; ",
         end=RUNTIME_TAIL + ' :: core :: compile_error ! { "expected `,`" }', errors=1),
    # `$v:vis` and `$(#[$m:meta])*` of a `macro_rules!` reach the attribute
    # as invisible groups, which come back as written.
    Case("a visibility in an invisible group", "main", "⟦pub⟧ async fn main() {}",
         start="⟦pub⟧ fn main () { let body = async {} ; ", end=RUNTIME_TAIL, errors=0),
    Case("an attribute in an invisible group", "test", "#[⟦inline⟧] async fn t() {}",
         start="# [⟦inline⟧] # [:: core :: prelude :: v1 :: test] fn t () {", end=RUNTIME_TAIL,
         errors=0),
    # The body goes back whole into the `async` block, its braces both at the
    # whole group's span, as a group made anew has them.
    Case("the async block's braces span the whole body", "main", "async fn main() { f(x); }",
         attr='flavor = "current_thread"', start="fn main () { let body = async { f (x) ; } ; ",
         end=RUNTIME_TAIL, errors=0, braces="{ f(x); }"),
    # `$body:block` and `flavor = $f`: the group's braces are the body's.
    Case("a body and an argument in invisible groups", "main", "async fn main() ⟦{ run(); }⟧",
         attr='flavor = ⟦"current_thread"⟧',
         start="fn main () { let body = async { run () ; } ; ", end=RUNTIME_TAIL, errors=0,
         braces="{ run(); }"),
    # The editor's server hands on escapes the compiler would refuse: the
    # reader's own message, and the function is still there.
    Case("a string whose escape is no text", "main", "async fn main() {}",
         attr='flavor = "\\u{D800}"', start="fn main () { let body = async {} ; ",
         end=RUNTIME_TAIL + ' :: core :: compile_error ! '
             '{ "Failed to parse value of `flavor` as string." }', errors=1),
    # Values without bound: a crate path past its 4096 bytes, and a key of
    # 100,000 characters. Each gives one error that quotes 200 characters
    # and marks the cut, and the function is still there.
    Case("a crate path past its bound is refused at the string", "main", "async fn main() {}",
         attr='crate = "' + "ab::" * 5000 + 'ab"', start="fn main () { let body = async {} ; ",
         end=RUNTIME_TAIL + ' :: core :: compile_error ! '
             '{ "Failed to parse value of `crate` as path: \\"' + "ab::" * 50 + '…\\"" }',
         errors=1),
    Case("a long unknown key is quoted cut", "main", "async fn main() {}",
         attr="k" * 100_000 + " = 1", start="fn main () { let body = async {} ; ",
         end=RUNTIME_TAIL + ' :: core :: compile_error ! { "Unknown attribute ' + "k" * 200
             + '… is specified; expected one of: `flavor`, `worker_threads`, `start_paused`, '
             '`crate`, `unhandled_panic`" }', errors=1),
]
