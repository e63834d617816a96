#!/usr/bin/env python3
"""What a clean build of the plug-in costs a user, beside the floor of a
syn-based macro crate.

Builds side by side, interleaved, each from an empty target folder, offline,
and reports the median wall time and CPU time (user + system of cargo and
everything it ran) of every crate, and each one's ratio to the syn crate,
with the range of that CPU ratio from round to round, which shows how much
of a difference the machine's noise could explain:

  vireo_macros   this package (or each --tree given: another checkout of it,
                 e.g. `git archive bfe0034 | tar -x -C /tmp/before`);
  syn            a proc-macro crate on syn 1.0 (`full`), quote and
                 proc-macro2, the way such macros are usually written;
  baseline       a proc-macro crate with no dependency.

for debug and release builds at `-j 2` and `-j 15`. Every crate is built as
its users get it: as a dependency, under a crate of one line that depends on
it, so that cargo builds it with the build-dependency profile (no debug
info and no optimisation in either profile, as for the syn crate's own
dependencies: the release rows repeat the debug ones' work); and without
incremental compilation, as cargo compiles a crate from a registry
(CARGO_INCREMENTAL=0). `--as-root` builds each crate as the root package
instead, with the root's debug info; `--incremental` as a local checkout,
with cargo's own choice of incremental. The syn sources come from
Debian (`apt-get install librust-syn-dev librust-quote-dev
librust-proc-macro2-dev`), used through a private cargo home that replaces
crates.io with /usr/share/cargo/registry; nothing is fetched.

`--instructions` counts, instead of timing, the instructions of every
process of one clean build of each crate under callgrind: the same from run
to run on a noisy machine, but blind to what the clock sees beside them
(threads waiting for each other, the kernel's work for the processes).
`--alone` builds only this package and the --tree checkouts, with no floor
beside them: for comparing two trees' parts quickly.

  build_cost.py [--rounds 3] [--jobs 2,15] [--profiles debug,release]
                [--tree NAME=DIR ...] [--trees-only] [--as-root] [--incremental]
                [--instructions] [--alone]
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
AREA = ROOT / "bench" / "target" / "build_cost"
REGISTRY = Path("/usr/share/cargo/registry")

CARGO_CONFIG = f"""\
[source.crates-io]
replace-with = "debian"

[source.debian]
directory = "{REGISTRY}"

[net]
offline = true
"""

MANIFEST = """\
[package]
name = "{name}"
version = "0.1.0"
edition = "2021"
publish = false

[workspace]

[lib]
proc-macro = {proc_macro}

[dependencies]
{deps}"""

# An attribute that parses the function it is given and writes it back, as
# the smallest real syn-based macro does.
SYN_LIB = """\
use proc_macro::TokenStream;
use quote::quote;
use syn::{parse_macro_input, ItemFn};

#[proc_macro_attribute]
pub fn main(_args: TokenStream, item: TokenStream) -> TokenStream {
    let ItemFn { attrs, vis, sig, block } = parse_macro_input!(item as ItemFn);
    quote!(#(#attrs)* #vis #sig { let body = async #block; body }).into()
}
"""

BASELINE_LIB = """\
use proc_macro::TokenStream;

#[proc_macro_attribute]
pub fn main(_args: TokenStream, item: TokenStream) -> TokenStream {
    item
}
"""


def write_crate(name: str, deps: str, lib: str, proc_macro: bool = True) -> Path:
    crate = AREA / "crates" / name
    (crate / "src").mkdir(parents=True, exist_ok=True)
    (crate / "Cargo.toml").write_text(MANIFEST.format(
        name=name, deps=deps, proc_macro=str(proc_macro).lower()))
    (crate / "src" / "lib.rs").write_text(lib)
    return crate / "Cargo.toml"


def package_name(manifest: Path) -> str:
    for line in manifest.read_text().splitlines():
        if line.startswith("name"):
            return line.split("=", 1)[1].strip().strip('"')
    sys.exit(f"no package name in {manifest}")


def as_dependency(label: str, manifest: Path) -> Path:
    """A crate of one line whose build builds `manifest` as users get it."""
    dep = f'{package_name(manifest)} = {{ path = "{manifest.parent}" }}\n'
    return write_crate(f"user_of_{label}", dep, "pub fn user() {}\n", proc_macro=False)


def cargo_env(incremental: bool) -> dict[str, str]:
    home = AREA / "cargo-home"
    home.mkdir(parents=True, exist_ok=True)
    (home / "config.toml").write_text(CARGO_CONFIG)
    env = dict(os.environ, CARGO_HOME=str(home))
    # The user's settings would change what is measured.
    for var in ("RUSTC_WRAPPER", "CARGO_BUILD_JOBS", "CXX", "CXXFLAGS", "RUSTFLAGS",
                "CARGO_INCREMENTAL"):
        env.pop(var, None)
    # A private cargo home has no toolchain proxies: keep the user's on PATH.
    if not incremental:
        env["CARGO_INCREMENTAL"] = "0"
    return env


def build_command(manifest: Path, profile: str, jobs: int,
                  env: dict[str, str]) -> tuple[list[str], dict[str, str]]:
    """The command and environment of one build, its target folder emptied."""
    target = AREA / "target-dir"
    shutil.rmtree(target, ignore_errors=True)
    command = ["cargo", "build", "--offline", "--quiet", "-j", str(jobs),
               "--manifest-path", str(manifest)]
    if profile == "release":
        command.append("--release")
    return command, dict(env, CARGO_TARGET_DIR=str(target))


def clean_build(manifest: Path, profile: str, jobs: int, env: dict[str, str]) -> tuple[float, float]:
    """Wall and CPU seconds of one build from an empty target folder."""
    command, env = build_command(manifest, profile, jobs, env)
    start = time.perf_counter()
    child = subprocess.Popen(command, env=env)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"build failed: {' '.join(command)}")
    return wall, usage.ru_utime + usage.ru_stime


def part_of(words: list[str]) -> str:
    """The part of a build that a process's command line did: rustc by the
    crate it compiles, a compiler or assembler by its batch, a linker by
    what it links (without cargo's hash)."""
    if not words:
        return "?"
    program = Path(words[0]).name
    if "--crate-name" in words[:-1]:
        return program + " " + words[words.index("--crate-name") + 1]
    for word in words:
        if word.endswith(".cpp"):
            return program + " " + Path(word).name
    if "-o" in words[:-1]:
        made = Path(words[words.index("-o") + 1]).name.removesuffix(".partial")
        return program + " " + re.sub(r"-[0-9a-f]{16}", "", made)
    return program


def counted_build(manifest: Path, profile: str, jobs: int,
                  env: dict[str, str]) -> dict[str, int]:
    """Instructions of every process of one build from an empty target
    folder, by part (`part_of`)."""
    counts = AREA / "callgrind"
    shutil.rmtree(counts, ignore_errors=True)
    counts.mkdir(parents=True)
    command, env = build_command(manifest, profile, jobs, env)
    command = ["valgrind", "--tool=callgrind", "--trace-children=yes",
               f"--callgrind-out-file={counts}/%p.out", *command]
    done = subprocess.run(command, env=env, stderr=subprocess.DEVNULL)
    if done.returncode != 0:
        sys.exit(f"build failed: {' '.join(command)}")
    by_program: dict[str, int] = {}
    for out in counts.glob("*.out"):
        program, count = "?", 0
        for line in out.read_text(errors="replace").splitlines():
            if line.startswith("cmd:"):
                program = part_of(line.split()[1:])
            elif line.startswith("summary:"):
                count = int(line.split()[1])
                break
        by_program[program] = by_program.get(program, 0) + count
    return by_program


def report_instructions(crates: dict[str, Path], configs: list[tuple[str, int]],
                        env: dict[str, str]) -> None:
    print("Instructions of every process of one clean build "
          "(and the ratio to the syn crate), with the parts that took 1 % or more:")
    for profile, jobs in configs:
        counts = {name: counted_build(manifest, profile, jobs, env)
                  for name, manifest in crates.items()}
        totals = {name: sum(by_program.values()) for name, by_program in counts.items()}
        print(f"\n{profile}, -j {jobs}:")
        for name, by_program in counts.items():
            total = totals[name]
            ratio = f"{total / totals['syn']:5.2f}x" if "syn" in totals else ""
            print(f"  {name:14} {total:16,}   {ratio}")
            for program, count in sorted(by_program.items(), key=lambda p: -p[1]):
                if count >= total / 100:
                    print(f"    {program:26} {count:16,}")


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--jobs", default="2,15")
    parser.add_argument("--profiles", default="debug,release")
    parser.add_argument("--tree", action="append", default=[],
                        help="NAME=DIR: another checkout of this package to build beside it")
    parser.add_argument("--trees-only", action="store_true",
                        help="build only the --tree checkouts, not this one")
    parser.add_argument("--as-root", action="store_true",
                        help="build each crate as the root package, with its debug info")
    parser.add_argument("--incremental", action="store_true",
                        help="build as a local root package: cargo's own choice of incremental")
    parser.add_argument("--alone", action="store_true",
                        help="build only this package and the --tree checkouts, without the floors")
    parser.add_argument("--instructions", action="store_true",
                        help="count the instructions of one build under callgrind instead")
    args = parser.parse_args()

    if not args.alone and not (REGISTRY / "syn-1.0.107").exists() and not any(REGISTRY.glob("syn-1.*")):
        sys.exit(f"no syn 1.0 under {REGISTRY}: apt-get install librust-syn-dev "
                 "librust-quote-dev librust-proc-macro2-dev")
    env = cargo_env(args.incremental)
    crates = {} if args.trees_only else {"vireo_macros": ROOT / "Cargo.toml"}
    for tree in args.tree:
        name, _, path = tree.partition("=")
        crates[name] = Path(path).resolve() / "Cargo.toml"
    if not args.alone:
        crates["syn"] = write_crate(
        "syn_macro",
            'syn = { version = "1", features = ["full"] }\nquote = "1"\nproc-macro2 = "1"\n',
            SYN_LIB)
        crates["baseline"] = write_crate("baseline_macro", "", BASELINE_LIB)
    if not (args.as_root or args.incremental):
        for label in crates:
            crates[label] = as_dependency(label, crates[label])

    configs = [(p, int(j)) for p in args.profiles.split(",") for j in args.jobs.split(",")]
    if args.instructions:
        report_instructions(crates, configs, env)
        return 0
    times: dict[tuple[str, int, str], list[tuple[float, float]]] = {}
    names = list(crates)
    for round_ in range(args.rounds):
        for profile, jobs in configs:
            # A different order each round, so that no crate always follows
            # the same neighbour on a shared machine.
            order = names[round_ % len(names):] + names[:round_ % len(names)]
            for name in order:
                times.setdefault((profile, jobs, name), []).append(
                    clean_build(crates[name], profile, jobs, env))
        print(f"round {round_ + 1} of {args.rounds} done", file=sys.stderr)

    print(f"Clean builds, median of {args.rounds} interleaved rounds "
          "(wall s / CPU s, and the ratio to the syn crate; then the lowest and\n"
          "highest CPU ratio of one round, where both were built minutes apart):")
    for profile, jobs in configs:
        print(f"\n{profile}, -j {jobs}:")
        syn_runs = times[(profile, jobs, "syn")]
        syn_wall, syn_cpu = (statistics.median(x[i] for x in syn_runs) for i in (0, 1))
        for name in names:
            runs = times[(profile, jobs, name)]
            wall = statistics.median(r[0] for r in runs)
            cpu = statistics.median(r[1] for r in runs)
            by_round = sorted(r[1] / s[1] for r, s in zip(runs, syn_runs))
            print(f"  {name:14} {wall:6.2f} s wall {cpu:6.2f} s CPU"
                  f"   {wall / syn_wall:5.2f}x / {cpu / syn_cpu:5.2f}x"
                  f"   CPU by round {by_round[0]:.2f}-{by_round[-1]:.2f}x")
    return 0


if __name__ == "__main__":
    sys.exit(main())
