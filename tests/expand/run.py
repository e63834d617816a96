#!/usr/bin/env python3
"""Runs vireo-expand on the fixture files in cases/ and compares.

A case is `cases/NAME.rs` with, beside it, `NAME.args` (options, one line;
a `-` among them feeds the file on standard input), `NAME.out` (expected
standard output), `NAME.err` (expected standard error) and `NAME.status`
(expected exit status); missing files mean no options, empty output and
status 0. The tool runs inside a copy of cases/ outside any crate (inside
one it notes that the crate's settings are not read), so messages name the
file as given, and with nothing on PATH, so the code is in its own layout
(rustfmt's depends on rustfmt's version).

A crate case is `crate_cases/NAME.crate`, one line naming the crate: a
folder beside this file (`crates/modules`) or an end-to-end case
(`e2e:entry_tests_pass`, its manifest written as the e2e runner writes it),
with `.args`, `.out`, `.err` and `.status` as above. The tool runs in the
crate's folder with cargo given by `CARGO` and, as rustc, a script that
prints the cfg of a Linux host (`crates/rustc_cfg.sh`); cargo must print
nothing, and a crate without a Cargo.lock must have none afterwards.

Inputs too large or too odd to commit (a 50 MB file, 100,000-deep nesting,
binary bytes) are generated here at run time.

  run.py --tool build/vireo-expand [--regen] [NAME ...]
"""
from __future__ import annotations

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
CASES = HERE / "cases"
CRATE_CASES = HERE / "crate_cases"
E2E = HERE.parent / "e2e"


NO_PATH = {**os.environ, "PATH": "/nonexistent"}


def run_tool(tool: str, args: list[str], cwd: Path, stdin: bytes | None = None,
             env: dict[str, str] | None = NO_PATH):
    return subprocess.run([tool, *args], cwd=cwd, input=stdin, capture_output=True, timeout=120,
                          env=env)


def case_command(case: Path) -> tuple[list[str], bytes | None]:
    args_file = case.with_suffix(".args")
    args = shlex.split(args_file.read_text()) if args_file.exists() else []
    if "-" in args:
        return args, case.read_bytes()
    return args + [case.name], None


def expected(case: Path) -> tuple[str, str, int]:
    def text(suffix: str) -> str:
        f = case.with_suffix(suffix)  # as bytes: a CRLF case keeps its line ends
        return f.read_bytes().decode() if f.exists() else ""
    status = case.with_suffix(".status")
    return text(".out"), text(".err"), int(status.read_text()) if status.exists() else 0


def regenerate(case: Path, out: str, err: str, status: int) -> None:
    for suffix, value, keep in ((".out", out, out != ""), (".err", err, err != ""),
                                (".status", f"{status}\n", status != 0)):
        f = case.with_suffix(suffix)
        if keep:
            f.write_bytes(value.encode())
        elif f.exists():
            f.unlink()


def crate_folder(case: Path) -> Path:
    name = case.with_suffix(".crate").read_text().strip()
    if not name.startswith("e2e:"):
        return HERE / name
    sys.path.insert(0, str(E2E))
    import run as e2e  # the e2e runner writes the case's manifest
    source = E2E / "cases" / name[4:]
    return e2e.prepare(source, e2e.read_expectation(source / "expect.txt"))


def check_case(tool: str, case: Path, cases_copy: Path, regen: bool) -> list[str]:
    problems = []
    if case.suffix == ".crate":
        args_file = case.with_suffix(".args")
        args = shlex.split(args_file.read_text()) if args_file.exists() else []
        env = {**NO_PATH, "CARGO": shutil.which("cargo") or "cargo", "CARGO_NET_OFFLINE": "true",
               "RUSTC": str(HERE / "crates" / "rustc_cfg.sh"),
               "REAL_RUSTC": shutil.which("rustc") or "rustc"}
        folder = crate_folder(case)
        locks = [d / "Cargo.lock" for d in (folder, *folder.parents)]
        lockless = [lock for lock in locks if not lock.exists()]
        got = run_tool(tool, args, folder, env=env)
        problems += [f"wrote {lock}" for lock in lockless if lock.exists()]
    else:
        args, stdin = case_command(case)
        got = run_tool(tool, args, cases_copy, stdin)
    out, err = got.stdout.decode(), got.stderr.decode()
    if regen:
        regenerate(case, out, err, got.returncode)
        return []
    want_out, want_err, want_status = expected(case)
    if out != want_out:
        problems.append(f"stdout:\n{out}\n--- wanted:\n{want_out}")
    if err != want_err:
        problems.append(f"stderr:\n{err}\n--- wanted:\n{want_err}")
    if got.returncode != want_status:
        problems.append(f"status {got.returncode}, wanted {want_status}")
    return problems


def generated_checks(tool: str, area: Path) -> dict[str, list[str]]:
    """Bad and extreme inputs: each must end in a clear message or in
    output, with the right status, never a crash."""
    deep = 100_000
    files = {
        "huge.rs": b"// filler\n" * 5_000_000,  # 50 MB
        "nul.rs": b"fn main() {}\nfn x\x00() {}\n",
        "nul_in_text.rs": b"// a\x00b\nfn main() { let _ = \"\x00\"; } /* \x00 */\n",
        "latin1.rs": b"fn main() {}\n// caf\xe9\n",
        "deep_plain.rs": b"fn f() { " + b"(" * deep + b")" * deep + b" }\n",
        "deep_entry.rs": b"#[vireo::main]\nasync fn main() { " + b"{" * deep + b"}" * deep + b" }\n",
        "deep_unclosed.rs": b"fn f() " + b"[" * deep + b"\n",
    }
    want = {
        "huge.rs": (2, "error: file is larger than the limit of 32 MiB (33554432 bytes)\n"
                       "       --> huge.rs:3355444:3\n\n"),  # where the limit falls
        "nul.rs": (2, "error: unknown start of token: \\u{0}\n --> nul.rs:2:5\n  |\n"
                      "2 | fn x\x00() {}\n  |     ^\n\n"),
        "nul_in_text.rs": (0, ""),
        "latin1.rs": (2, "error: file is binary: it is not valid UTF-8\n --> latin1.rs:2:7\n\n"),
        "deep_plain.rs": (0, ""),
        "deep_entry.rs": (0, "vireo-expand: rustfmt was not found on PATH; "
                             "the code is shown in vireo-expand's own layout\n"),
        "deep_unclosed.rs": (2, None),
    }
    problems: dict[str, list[str]] = {}
    for name, data in files.items():
        (area / name).write_bytes(data)
        got = run_tool(tool, [name], area)
        status, err = want[name]
        found = []
        if got.returncode != status:
            found.append(f"status {got.returncode}, wanted {status}: {got.stderr[:500]!r}")
        if err is not None and got.stderr.decode(errors="replace") != err:
            found.append(f"stderr:\n{got.stderr[:500].decode(errors='replace')}\n--- wanted:\n{err}")
        if name == "deep_unclosed.rs" and b"this file contains an unclosed delimiter" not in got.stderr:
            found.append(f"stderr: {got.stderr[:300]!r}")
        if name in ("deep_plain.rs", "nul_in_text.rs") and got.stdout != data:
            found.append("a file without sites did not come back as written")
        if name == "deep_entry.rs" and got.stdout.count(b"{") < deep:
            found.append("the deep body is missing from the expansion")
        if found:
            problems[name] = found
    return problems


def fmt_check(tool: str, area: Path) -> list[str]:
    """With rustfmt on PATH, the expansions are rustfmt's reading of the plain
    output, in the edition given (`gen` is a name in 2021 and reserved in
    2024), and the code around them stays as written."""
    if shutil.which("rustfmt") is None:
        print("rustfmt not on PATH: formatting not checked")
        return []
    case = Path(shutil.copy(CASES / "main_arguments.rs", area))
    plain = run_tool(tool, [case.name], area)
    formatted = run_tool(tool, [case.name], area, env=None)
    by_hand = subprocess.run(["rustfmt", "--edition", "2021"], input=plain.stdout,
                             capture_output=True)
    problems = []
    if formatted.returncode != 0 or formatted.stdout != by_hand.stdout:
        problems.append(f"formatting gave status {formatted.returncode}:\n"
                        f"{formatted.stdout.decode()}{formatted.stderr.decode()}")
    # At every depth the output is already as rustfmt lays it out, and a
    # brace macro's branches (which rustfmt leaves alone) stay one a line.
    nested = Path(shutil.copy(CASES / "nested.rs", area))
    got = run_tool(tool, [nested.name], area, env=None)
    again = subprocess.run(["rustfmt", "--edition", "2021"], input=got.stdout, capture_output=True)
    if got.returncode != 0 or again.stdout != got.stdout:
        problems.append(f"nested.rs: rustfmt changes the output:\n{got.stdout.decode()}"
                        f"{got.stderr.decode()}")
    branches = [b"v = first() => {", b"_ = second() => {}", b"else => {}"]
    if not all(re.search(rb"^ +" + re.escape(b) + rb"$", got.stdout, re.M) for b in branches):
        problems.append(f"nested.rs: select! branches not one a line:\n{got.stdout.decode()}")
    kept = b"fn  kept( ) {}\n"
    (area / "gen.rs").write_bytes(kept + b"#[vireo::main]\nasync fn main() { let gen = 1; }\n")
    for edition, formats in (("2021", True), ("2024", False)):
        got = run_tool(tool, ["--edition", edition, "gen.rs"], area, env=None)
        failed = b"rustfmt failed; the code is shown in vireo-expand's own layout" in got.stderr
        if failed == formats or got.returncode != 0 or not got.stdout.startswith(kept):
            problems.append(f"--edition {edition}: status {got.returncode}, "
                            f"{got.stdout.decode()}{got.stderr.decode()}")
    return problems


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tool", required=True)
    parser.add_argument("--regen", action="store_true",
                        help="rewrite the expected files from the tool's output")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    tool = str(Path(args.tool).resolve())
    failures: dict[str, list[str]] = {}
    with tempfile.TemporaryDirectory() as area:
        cases_copy = Path(area) / "cases"
        shutil.copytree(CASES, cases_copy)
        for case in sorted(CASES.glob("*.rs")) + sorted(CRATE_CASES.glob("*.crate")):
            if args.names and not any(n in case.stem for n in args.names):
                continue
            if problems := check_case(tool, case, cases_copy, args.regen):
                failures[case.stem] = problems
    if not args.names and not args.regen:
        with tempfile.TemporaryDirectory() as area:
            failures.update(generated_checks(tool, Path(area)))
            if problems := fmt_check(tool, Path(area)):
                failures["fmt"] = problems
    for name, problems in failures.items():
        print(f"FAIL {name}")
        for p in problems:
            print("  " + p.replace("\n", "\n  "))
    print(f"{len(failures)} failing" if failures else "all expand cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
