#!/usr/bin/env python3
"""Holds README.md, the package page, to what the macros do.

- "What it expands to": its rust blocks come in pairs, an input and what it
  becomes. Each input is expanded by vireo-expand and must give the shown
  code, token for token (layout is free), every cfg arm kept.
- "Options": the table's keys must be the keys that the macros list when
  they refuse an unknown one. Every value the table shows is expanded under
  each flavour, and must be accepted exactly with the flavours of its
  "Allowed with" cell, and otherwise refused with the option's own message.
- "Errors": the table must list exactly the messages of the error catalogue
  (docs/errors.md, whose examples the e2e stage checks against rustc).

- Every other block (`--build`): built and run with rustc against the
  stand-in runtime of the e2e tests (readme_examples.py).

  readme_test.py --tool build/vireo-expand
  readme_test.py --build
"""
from __future__ import annotations

import argparse
import re
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
README = ROOT / "README.md"
CATALOGUE = ROOT / "docs" / "errors.md"

FLAVOURS = ("current_thread", "multi_thread", "local")
RUST_BLOCK = re.compile(r"^```rust[^\n]*\n(.*?)^```$", re.M | re.S)
CODE_SPAN = re.compile(r"`([^`]+)`")
TOKEN = re.compile(r"""\s+|("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)'|'?\w+|.)""", re.S)


def section(page: str, heading: str) -> str:
    """The text under `## heading`, up to the next heading of that level."""
    match = re.search(rf"^## {re.escape(heading)}\n(.*?)(?=^## |\Z)", page, re.M | re.S)
    if not match:
        sys.exit(f"README.md has no section `## {heading}`")
    return match.group(1)


def table(text: str, header: str) -> list[list[str]]:
    """The cells of the rows of the table whose header row starts with `header`."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith(header))
    rows = []
    for line in lines[start + 2 :]:
        if not line.startswith("|"):
            break
        rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
    return rows


def tokens(code: str) -> list[str]:
    return [t for t in TOKEN.findall(code) if t]


def expand(tool: str, source: str, *options: str) -> subprocess.CompletedProcess:
    with tempfile.NamedTemporaryFile("w", suffix=".rs") as f:
        f.write(source)
        f.flush()
        return subprocess.run([tool, *options, f.name], capture_output=True, text=True, timeout=60)


def check_expansions(tool: str, page: str) -> list[str]:
    blocks = RUST_BLOCK.findall(section(page, "What it expands to"))
    if len(blocks) < 2 or len(blocks) % 2:
        return [f"`What it expands to` has {len(blocks)} rust blocks, not input and output pairs"]
    problems = []
    for given, shown in zip(blocks[::2], blocks[1::2]):
        got = expand(tool, given, "--all-arms")
        if got.returncode != 0 or tokens(got.stdout) != tokens(shown):
            problems.append(f"README shows\n{shown}\nfor\n{given}\n"
                            f"vireo-expand gives\n{got.stdout}{got.stderr}")
    return problems


def known_keys(tool: str) -> list[str]:
    got = expand(tool, "#[vireo::main(no_such_key = 1)]\nasync fn main() {}\n")
    listed = re.search(r"expected one of: (.*)", got.stderr)
    if not listed:
        sys.exit(f"no list of keys in the refusal of an unknown key:\n{got.stderr}")
    return CODE_SPAN.findall(listed.group(1))


def check_options(tool: str, page: str) -> list[str]:
    rows = table(section(page, "Options"), "| Key |")
    keys = [CODE_SPAN.findall(row[0])[0] for row in rows]
    problems = []
    if keys != known_keys(tool):
        problems.append(f"README's keys {keys} are not the macros' {known_keys(tool)}")
    for row, key in zip(rows, keys):
        allowed = FLAVOURS if row[3] == "any" else [f for f in FLAVOURS if f"`{f}`" in row[3]]
        for value in CODE_SPAN.findall(row[1]):
            # A flavour is tried alone; any other value under each flavour.
            for flavour in [None] if key == "flavor" else FLAVOURS:
                args = f'flavor = "{flavour}", {key} = {value}' if flavour else f"flavor = {value}"
                source = f"#[vireo::main({args})]\nasync fn main() {{}}\n"
                got = expand(tool, source, "--cfg", "vireo_unstable")
                refusal = f"error: The `{key}` option requires"
                if flavour is None or flavour in allowed:
                    if got.returncode != 0:
                        problems.append(f"README allows `{args}`, the macros refuse it:\n"
                                        f"{got.stderr}")
                elif got.returncode != 1 or refusal not in got.stderr:
                    problems.append(f"README refuses `{args}`, the macros answer:\n"
                                    f"{got.stderr or 'no error'}")
    return problems


def check_errors(page: str) -> list[str]:
    # `\[` keeps rustdoc, which renders the page too, from reading a link.
    rows = table(section(page, "Errors"), "| Message |")
    listed = [row[0].replace("\\[", "[").replace("\\]", "]") for row in rows]
    catalogued = re.findall(r"^### (.*)$", CATALOGUE.read_text(), re.M)
    missing = [m for m in catalogued if m not in listed]
    extra = [m for m in listed if m not in catalogued]
    problems = [f"README's errors lack the catalogue's message: {m}" for m in missing]
    problems += [f"README lists a message the catalogue does not have: {m}" for m in extra]
    return problems


def main() -> int:
    parser = argparse.ArgumentParser()
    which = parser.add_mutually_exclusive_group(required=True)
    which.add_argument("--tool", help="the vireo-expand binary")
    which.add_argument("--build", action="store_true", help="build the other examples")
    args = parser.parse_args()
    page = README.read_text()
    if args.build:
        import readme_examples
        return readme_examples.main(page)
    tool = args.tool
    problems = check_expansions(tool, page) + check_options(tool, page) + check_errors(page)
    for problem in problems:
        print(f"FAIL: {problem}\n")
    if not problems:
        print("README.md: expansions, options and errors agree with the macros")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
