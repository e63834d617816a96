#!/usr/bin/env python3
"""Whole-compiler benchmark of the entry attributes.

Generates crates and times `cargo check --offline` on them side by side,
interleaved, taking the median of several runs:

  tests:  N `#[vireo::test] async fn` with small bodies, against the same
          crate written out by hand (the macro's own expansion, produced once
          through vireo-expand and repeated by template); and, as the
          floor any attribute macro pays, the hand-written crate with an
          identity attribute on every function;
  large:  one `#[vireo::main]` whose body holds about T tokens in nested
          blocks, against the same function under an identity attribute.

It also times the plug-in alone on the large body through vireo-expand, at a
tenth of T and at T, in instructions when valgrind is there.

  compile_bench.py [--tests 1000,5000] [--tokens 200000] [--runs 5]
                   [--expand build-entry/vireo-expand]
"""
from __future__ import annotations

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
STAND_IN = ROOT / "tests" / "e2e" / "vireo"
IDENTITY = ROOT / "bench" / "identity"
AREA = ROOT / "bench" / "target"

MANIFEST = """\
[package]
name = "{name}"
version = "0.1.0"
edition = "2021"
publish = false

[workspace]

[dependencies]
vireo = {{ path = "{stand_in}", features = ["rt-multi-thread"] }}
identity = {{ path = "{identity}" }}
"""

TEST_FN = "async fn t_{k}() {{ let x = {k}u32; assert_eq!(x + 1, {k}u32 + 1); }}\n"


def write_crate(name: str, lib: str) -> Path:
    crate = AREA / name
    (crate / "src").mkdir(parents=True, exist_ok=True)
    (crate / "Cargo.toml").write_text(
        MANIFEST.format(name=name, stand_in=STAND_IN, identity=IDENTITY))
    (crate / "src" / "lib.rs").write_text("#![allow(unused_variables, dead_code)]\n" + lib)
    return crate


def expand(tool: Path, attribute: str, name: str, item: str) -> str:
    """The expansion of `item` under `attribute`, through vireo-expand."""
    out = subprocess.run([str(tool), "--only", name, "-"], input=f"{attribute}\n{item}",
                         text=True, capture_output=True, check=True)
    return out.stdout


def test_crates(n: int, tool: Path) -> tuple[Path, Path, Path]:
    attributed = "".join("#[vireo::test]\n" + TEST_FN.format(k=k) for k in range(n))
    # One expansion, renumbered: every test expands the same way.
    template = expand(tool, "#[vireo::test]", "t_987654", TEST_FN.format(k=987654))
    expanded = [template.replace("987654", str(k)) + "\n" for k in range(n)]
    # The expansions again, each under an attribute that returns its input:
    # what the compiler itself spends on one attribute invocation.
    identity = "".join("#[identity::identity]\n" + e for e in expanded)
    return (write_crate(f"tests_macro_{n}", attributed),
            write_crate(f"tests_hand_{n}", "".join(expanded)),
            write_crate(f"tests_ident_{n}", identity))


def nested_body(tokens: int) -> str:
    # `{ let v0 = 1u64; { let v1 = v0 + 1; ... } }`, eight blocks deep,
    # repeated until the body holds about `tokens` tokens.
    depth, parts, count, chunk = 8, [], 0, 0
    while count < tokens:
        inner = "".join(f"{{ let v{d} = v{d - 1} + 1; " for d in range(1, depth))
        parts.append(f"{{ let v0 = {chunk}u64; " + inner + "}" * depth + "\n")
        count += 7 + 9 * (depth - 1) + 1
        chunk += 1
    return "".join(parts)


def large_crates(tokens: int) -> tuple[Path, Path, str]:
    body = nested_body(tokens)
    item = "pub async fn run() {\n" + body + "}\n"
    return (write_crate(f"large_macro_{tokens}", "#[vireo::main(flavor = \"current_thread\")]\n" + item),
            write_crate(f"large_identity_{tokens}", "#[identity::identity]\n" + item),
            item)


def check(crate: Path) -> float:
    (crate / "src" / "lib.rs").touch()
    env = dict(os.environ, CARGO_TARGET_DIR=str(AREA / "shared"))
    start = time.perf_counter()
    subprocess.run(["cargo", "check", "--offline", "--quiet"], cwd=crate, env=env, check=True)
    return time.perf_counter() - start


def side_by_side(a: Path, b: Path, runs: int) -> tuple[float, float]:
    check(a), check(b)  # dependencies and the plug-in built once, untimed
    times_a, times_b = [], []
    for _ in range(runs):
        times_a.append(check(a))
        times_b.append(check(b))
    return statistics.median(times_a), statistics.median(times_b)


def plugin_cost(tool: Path, item: str) -> str:
    path = AREA / "item.rs"
    path.write_text("#[vireo::main]\n" + item)
    if shutil.which("valgrind"):
        out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                              str(tool), "--only", "run", str(path)],
                             capture_output=True, text=True)
        found = re.search(r"Collected : (\d+)", out.stderr)
        if found:
            return f"{int(found.group(1)):,} instructions"
    start = time.perf_counter()
    subprocess.run([str(tool), "--only", "run", str(path)], capture_output=True, check=True)
    return f"{time.perf_counter() - start:.3f} s"


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tests", default="1000,5000")
    parser.add_argument("--tokens", type=int, default=200000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--expand", type=Path, default=ROOT / "build-entry" / "vireo-expand")
    args = parser.parse_args()
    if not args.expand.exists():
        print(f"no {args.expand}: build vireo-expand first", file=sys.stderr)
        return 2
    for n in (int(x) for x in args.tests.split(",") if x):
        macro, hand, ident = test_crates(n, args.expand)
        m, h = side_by_side(macro, hand, args.runs)
        print(f"{n} tests: macro {m:.2f} s, by hand {h:.2f} s, ratio {m / h:.2f}")
        i, h = side_by_side(ident, hand, args.runs)
        print(f"{n} tests: identity attribute on the expansions {i:.2f} s, by hand {h:.2f} s, "
              f"ratio {i / h:.2f} (the compiler's own cost of an attribute)")
    macro, ident, item = large_crates(args.tokens)
    m, i = side_by_side(macro, ident, args.runs)
    print(f"main with ~{args.tokens} tokens: macro {m:.2f} s, identity {i:.2f} s, ratio {m / i:.2f}")
    small = "pub async fn run() {\n" + nested_body(args.tokens // 10) + "}\n"
    print(f"plug-in alone, ~{args.tokens // 10} tokens: {plugin_cost(args.expand, small)}")
    print(f"plug-in alone, ~{args.tokens} tokens: {plugin_cost(args.expand, item)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
