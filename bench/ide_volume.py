#!/usr/bin/env python3
"""Large inputs in the IDE's macro server: the time of one expansion and the
server's peak memory during it, for `#[vireo::main]` beside two attributes of
bench/identity on the same input, in the same run: `identity`, which gives
the item back, and `reading`, which first has the host hand it every tree
that a rewrite must look at (the arguments, the item's top level, the
contents of its attributes and body) and then gives the item back. `reading`
is what reading alone costs in this host; what `#[vireo::main]` costs beyond
it is the plug-in's own.

  bench/ide_volume.py [--rounds 3] [--mb 1,10,50] [CASE ...]

Cases (all by default):
  statements  a body of many `let` statements, at each size of `--mb`
  block       the same statements inside one block of the body
  keys        1,000,000 argument keys `key_N = 1` (the first one is refused)
  docs        1,000,000 doc attributes above the function
  crate_path  a `crate = "ab::ab::…"` path of 17 MB (refused at its bound)
  crate_text  a `crate` string of 50 MB that is no path

Each expansion runs in a server of its own, after a small one that loads
the plug-in, with the server's peak resident size reset in between
(`/proc/PID/clear_refs`): the memory column is the peak during the large
call. Time is from the request written to the answer read, so it includes
the server's own reading and writing of the token tree, as the IDE waits for
it. Both plug-ins are debug builds, as an IDE builds them; the C++ core is
optimised in every profile. The rounds alternate the two attributes; the
best time and the smallest peak of each are shown, with ratios to
`identity`. Machines are shared: read the ratios, not the seconds. The larger inputs need a few GB, in the driver
and in the server; run one benchmark at a time.
"""

from __future__ import annotations

import argparse
import json
import os
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path.insert(0, str(ROOT / "tests/ide"))

from macro_server import (ANCHOR, CALL_SITE, DEF_SITE, FILE_ID, MIXED_SITE,  # noqa: E402
                          ROOT_CONTEXT, MacroServer, ProtocolError, server_path)
from run import build_plugin  # noqa: E402
from tokens import LIT_INT, LIT_STR  # noqa: E402

MB = 1_000_000
NONE = 0xFFFF_FFFF
DELIMITERS = {None: 0, "(": 1, "{": 2, "[": 3}


class Group:
    """A group whose children are made when the writer reaches it."""

    def __init__(self, delim, children):
        self.delim = delim
        self.children = children  # a function giving an iterable of tokens


class Flat:
    """The server's flat tree (tests/ide/flat_tree.py), written as JSON text
    straight from generated tokens, and the span table they share."""

    def __init__(self):
        self.spans: list = []
        self.offset = 0

    def span(self, width: int, context: int = ROOT_CONTEXT) -> int:
        # Every token a span of its own, as the IDE gives them.
        self.spans.append(f"{FILE_ID},{ANCHOR},{self.offset},{self.offset + width},{context}")
        self.offset += width + 1
        return len(self.spans) - 1

    def stream(self, children) -> str:
        """One stream, `children` giving its top-level tokens."""
        subtree, literal, punct, ident, token_tree = [], [], [], [], []
        texts: dict = {}

        def text(s: str) -> int:
            i = texts.get(s)
            if i is None:
                i = texts[s] = len(texts)
            return i

        queue = [(0, Group(None, children))]
        subtree.append(None)
        at = 0
        while at < len(queue):
            index, group = queue[at]
            at += 1
            first = len(token_tree)
            open_span = self.span(1)
            for t in group.children():
                kind = t[0]
                if kind == "group":
                    subtree.append(None)
                    queue.append((len(subtree) - 1, t[1]))
                    token_tree.append((len(subtree) - 1) << 2)
                elif kind == "ident":
                    token_tree.append(len(ident) << 2 | 3)
                    ident.append(f"{self.span(len(t[1]))},{text(t[1])},0")
                elif kind == "punct":
                    token_tree.append(len(punct) << 2 | 2)
                    punct.append(f"{self.span(1)},{ord(t[1])},{int(t[2])}")
                else:  # ("literal", kind, symbol)
                    token_tree.append(len(literal) << 2 | 1)
                    literal.append(f"{self.span(len(t[2]) + 2)},{text(t[2])},{t[1]},{NONE}")
            subtree[index] = (f"{open_span},{self.span(1)},{DELIMITERS[group.delim]},"
                              f"{first},{len(token_tree)}")
        rows = {"subtree": subtree, "literal": literal, "punct": punct, "ident": ident}
        parts = [f'"{name}":[{",".join(xs)}]' for name, xs in rows.items()]
        parts.append(f'"token_tree":[{",".join(map(str, token_tree))}]')
        parts.append('"text":' + json.dumps(list(texts), ensure_ascii=False))
        return "{" + ",".join(parts) + "}"

    def finish(self, body: str, attributes: str) -> str:
        """The task of `ExpandMacro`, with LIB and NAME left to fill."""
        sites = {"def_site": self.span(4, DEF_SITE), "call_site": self.span(4, CALL_SITE),
                 "mixed_site": self.span(4, MIXED_SITE)}
        return ('{"ExpandMacro":{"lib":LIB,"env":[],"current_dir":' + json.dumps(os.getcwd())
                + ',"macro_body":' + body + ',"macro_name":NAME'
                + ',"attributes":' + attributes
                + ',"has_global_spans":' + json.dumps(sites)
                + ',"span_data_table":[' + ",".join(self.spans) + "]}}\n")


def ident(s):
    return ("ident", s)


def punct(c, joint=False):
    return ("punct", c, joint)


def statements(size: int):
    """`let shared_prefix_value_N = shared_prefix_value_M + N;` up to `size`
    bytes of source: names that share their first bytes, as real code's do."""
    def make():
        n, written = 0, 0
        while written < size:
            name, prev = f"shared_prefix_value_{n:08}", f"shared_prefix_value_{max(n - 1, 0):08}"
            yield from (ident("let"), ident(name), punct("="), ident(prev), punct("+"),
                        ("literal", LIT_INT, str(n)), punct(";"))
            written += 2 * len(name) + len(str(n)) + 14
            n += 1
    return make


def function(attrs=(), body=()):
    """`ATTRS async fn main() { BODY }`."""
    def make():
        yield from attrs
        yield from (ident("async"), ident("fn"), ident("main"), ("group", Group("(", tuple)),
                    ("group", Group("{", body)))
    return make


def doc_attrs(count: int):
    for i in range(count):
        line = f"line {i} of the documentation"
        yield punct("#")
        yield ("group", Group("[", lambda line=line: (ident("doc"), punct("="),
                                                       ("literal", LIT_STR, line))))


def keys(count: int):
    def make():
        for i in range(count):
            yield from (ident(f"key_{i}"), punct("="), ("literal", LIT_INT, "1"), punct(","))
    return make


def crate_arg(value: str):
    def make():
        return (ident("crate"), punct("="), ("literal", LIT_STR, value))
    return make


def empty():
    return ()


def cases(sizes: list) -> list:
    """(name, make the task text) for every case; made one at a time."""
    out = []
    for mb in sizes:
        out.append((f"statements {mb} MB", lambda mb=mb: (function(body=statements(mb * MB)),
                                                          empty)))
    for mb in sizes:
        block = statements(mb * MB)
        out.append((f"block {mb} MB", lambda block=block: (
            function(body=lambda: (("group", Group("{", block)),)), empty)))
    out.append(("keys 1M", lambda: (function(body=lambda: ()), keys(1_000_000))))
    out.append(("docs 1M", lambda: (function(attrs=doc_attrs(1_000_000), body=lambda: ()),
                                    empty)))
    path = "ab::" * (17 * MB // 4) + "ab"
    out.append(("crate_path 17 MB", lambda: (function(body=lambda: ()), crate_arg(path))))
    text = "a b " * (50 * MB // 4)
    out.append(("crate_text 50 MB", lambda: (function(body=lambda: ()), crate_arg(text))))
    return out


def task(make) -> str:
    item, args = make()
    flat = Flat()
    attributes = flat.stream(args)
    body = flat.stream(item)
    return flat.finish(body, attributes)


def peak_kb(pid: int) -> int:
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def measure(lib: str, name: str, text: str) -> tuple:
    """Seconds and peak MB of one expansion in a fresh server; its answer."""
    with MacroServer(server_path(), timeout=900) as server:
        server.expand(lib, name, "async fn main() {}")  # loads the plug-in
        with open(f"/proc/{server.proc.pid}/clear_refs", "w") as refs:
            refs.write("5")  # the peak resident size starts again from now
        line = text.replace("LIB", json.dumps(lib), 1).replace("NAME", json.dumps(name), 1)
        start = time.perf_counter()
        answer = server.call_line(line)
        seconds = time.perf_counter() - start
        return seconds, peak_kb(server.proc.pid) / 1000, answer


def build_identity() -> str:
    """bench/identity as a debug dylib, compiled by rustc alone (cargo would
    leave a lock file in the source tree)."""
    out = ROOT / "bench/target/identity"
    out.mkdir(parents=True, exist_ok=True)
    subprocess.run(["rustc", "--edition", "2021", "--crate-type", "proc-macro", "--crate-name",
                    "identity", "--extern", "proc_macro", "-C", "debuginfo=2", "--out-dir", str(out),
                    str(ROOT / "bench/identity/src/lib.rs")], check=True)
    return str(out / "libidentity.so")


def outcome(answer: str) -> str:
    if not answer.startswith("{") or '"Err"' in answer[:100]:
        return "failed: " + answer[:200]
    return f"{answer.count(chr(34) + 'compile_error' + chr(34))} compile errors in the text table"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--mb", default="1,10,50", help="sizes of the statement bodies")
    parser.add_argument("cases", nargs="*", help="names of cases to run (prefixes)")
    args = parser.parse_args()
    plugin, identity = build_plugin(), build_identity()
    sizes = [int(s) for s in args.mb.split(",")]
    chosen = [c for c in cases(sizes) if not args.cases
              or any(c[0].startswith(a) for a in args.cases)]
    runs = (("identity", identity, "identity"), ("reading", identity, "reading"),
            ("vireo", plugin, "main"))
    print(f"{'case':<18} {'identity':>15} {'reading':>23} {'vireo':>23}  vireo's answer",
          flush=True)
    for name, make in chosen:
        text = task(make)
        best = {}
        said = ""
        for _ in range(args.rounds):
            for who, lib, macro in runs:
                try:
                    seconds, peak, answer = measure(lib, macro, text)
                except ProtocolError as e:  # the server died: nothing to compare
                    seconds, peak, answer = float("nan"), float("nan"), f"server failed: {e}"
                old = best.get(who, (float("inf"), float("inf")))
                best[who] = (min(old[0], seconds), min(old[1], peak))
                if who == "vireo":
                    said = outcome(answer)
                del answer
        ti, mi = best["identity"]
        cells = [f"{ti:>6.2f} s {mi:>5.0f} MB"]
        for who in ("reading", "vireo"):
            t, m = best[who]
            cells.append(f"{t / ti:>5.2f}x {m / mi:>5.2f}x ({t:.2f} s {m:.0f} MB)")
        print(f"{name:<18} " + "  ".join(cells) + f"  {said}", flush=True)
        del text
    return 0


if __name__ == "__main__":
    sys.exit(main())
