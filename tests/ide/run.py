#!/usr/bin/env python3
"""The IDE cases (cases.py): the plug-in loaded by the IDE's proc-macro
server, which ships with the toolchain and hands the macros its own token
and span model, spans without source positions included.

  run.py [NAME_SUBSTRING ...]     all cases, or those whose name matches

Builds the plug-in as the e2e stage does, then expands every case in one
server. Fails when the server is missing: the IDE is a host the plug-in
promises to work in.
"""

from __future__ import annotations

import json
import os
import subprocess
import sys
from pathlib import Path

from cases import CASES, Case
from macro_server import MacroServer, ProtocolError, ServerError, server_path
from tokens import Group, Ident, LexError, Punct, to_text

ROOT = Path(__file__).resolve().parents[2]


def build_plugin() -> str:
    """Builds the plug-in as the example program's dependency; its dylib."""
    host = subprocess.run(["rustc", "-vV"], check=True, capture_output=True, text=True).stdout
    triple = next(line.split(": ", 1)[1] for line in host.splitlines() if line.startswith("host: "))
    env = dict(os.environ, CARGO_TARGET_DIR=str(ROOT / "tests/e2e/target/shared"))
    built = subprocess.run(
        ["cargo", "build", "--offline", "--quiet", "--message-format=json", "--target", triple,
         "--manifest-path", str(ROOT / "examples/hello/Cargo.toml")],
        check=True, stdout=subprocess.PIPE, text=True, env=env)
    for line in built.stdout.splitlines():
        r = json.loads(line)
        if r.get("reason") == "compiler-artifact" and r["target"]["name"] == "vireo_macros":
            return next(f for f in r["filenames"] if f.endswith(".so"))
    sys.exit("ide: cargo built no vireo_macros dylib")


def compile_errors(trees: list) -> int:
    return sum(1 for a, b in zip(trees, trees[1:])
               if isinstance(a, Ident) and a.text == "compile_error" and isinstance(b, Punct)
               and b.char == "!")


def async_braces(server: MacroServer, trees: list, case: Case) -> list:
    """What is wrong with the spans of the `async` block's braces."""
    body = next((t for t in reversed(trees) if isinstance(t, Group) and t.delim == "{"), None)
    inside = body.children if body else []
    block = next((b for a, b in zip(inside, inside[1:]) if isinstance(a, Ident)
                  and a.text == "async" and isinstance(b, Group)), None)
    if block is None:
        return ["found no `async` block"]
    start = case.item.encode().find(case.braces.encode())
    want = (start, start + len(case.braces.encode()))
    got = (server.span_range(block.open_span), server.span_range(block.close_span))
    if got != (want, want):
        return [f"wanted both braces of the `async` block at bytes {want} of the item, "
                f"found them at {got[0]} and {got[1]}"]
    return []


def check(server: MacroServer, dylib: str, case: Case) -> list:
    """What is wrong with the case's expansion; nothing when it is right."""
    try:
        trees = server.expand(dylib, case.macro, case.item, case.attr)
    except ServerError as e:
        return [f"the server reported: {e}"]
    except LexError as e:
        return [f"the case's text does not lex: {e}"]
    got = to_text(trees)
    faults = []
    if case.text is not None and got != case.text:
        faults.append(f"wanted:\n  {case.text}")
    if not got.startswith(case.start):
        faults.append(f"wanted it to start with:\n  {case.start}")
    if not got.endswith(case.end):
        faults.append(f"wanted it to end with:\n  {case.end}")
    if case.errors is not None and compile_errors(trees) != case.errors:
        faults.append(f"wanted {case.errors} compile errors, found {compile_errors(trees)}")
    if case.braces:
        faults += async_braces(server, trees, case)
    return faults and [f"gave:\n  {got}"] + faults


def main(argv: list) -> int:
    cases = [c for c in CASES if not argv or any(a in c.name for a in argv)]
    path = server_path()
    if not os.access(path, os.X_OK):
        print(f"ide: the IDE's macro server is missing: {path} (the toolchain ships it "
              "beside rustc)", file=sys.stderr)
        return 1
    dylib = build_plugin()
    failed = 0
    try:
        with MacroServer(path) as server:
            for case in cases:
                faults = check(server, dylib, case)
                if case.known_failure and faults:
                    print(f"ide: known failure: {case.name} ({case.known_failure})")
                elif case.known_failure:
                    print(f"ide: FIXED: {case.name} passes: take off its known_failure mark")
                    failed += 1
                elif faults:
                    print(f"ide: FAILED: {case.name}\n" + "\n".join(faults))
                    failed += 1
                else:
                    print(f"ide: ok: {case.name}")
    except ProtocolError as e:
        print(f"ide: the macro server failed: {e}", file=sys.stderr)
        return 1
    print(f"ide: {len(cases) - failed} of {len(cases)} cases as expected")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
