#!/usr/bin/env python3
"""Keeps docs/errors.md true to the code.

Every ```rust block on the page is a small crate. The lines after it say what
rustc must report for it and what it needs:

  Expect: `error: MESSAGE` at `src/main.rs:LINE:COL`    one per diagnostic
  Runtime features: `rt`                                 default `rt-multi-thread`;
                                                         `none` for neither
  Cfg: `vireo_unstable`                                  default none

The file of the first location is the file the block is written to. Each
example becomes an e2e case (run.py's manifest, build area and comparison),
and must give exactly its diagnostics, in order, and no other. A message of
src/messages.def that no `Expect:` or `Run-time panic:` line shows, its
`{holes}` read as wildcards, fails the check too.

  catalogue.py [SUBSTRING ...]   all examples, or those whose heading matches
"""

from __future__ import annotations

import re
import shutil
import sys
from dataclasses import dataclass, field
from pathlib import Path

import run

ROOT = run.E2E.parent.parent
PAGE = ROOT / "docs" / "errors.md"
MESSAGES = ROOT / "src" / "messages.def"
CASES = run.AREA / "catalogue"

DEFAULT_FEATURES = ["rt-multi-thread"]
SOURCE_FILES = ("src/main.rs", "src/lib.rs")
# rustc's report of a failed expansion, as run.py names it.
PANICKED = "proc macro panicked: "


def code(n: int) -> str:
    """A code span as groups n (its run of backticks) and n + 1 (its text)."""
    return rf"(?<!`)(`+)(?!`)(.+?)(?<!`)\{n}(?!`)"


EXPECT = re.compile(rf"^Expect: {code(1)} at {code(3)}\s*$")
FEATURES = re.compile(r"^Runtime features: (.*)$")
CFG = re.compile(r"^Cfg: (.*)$")
PANIC = re.compile(rf"^Run-time panic: {code(1)}\s*$")
CODE_SPAN = re.compile(code(1))


@dataclass
class Example:
    heading: str
    line: int
    source: str
    diagnostics: list[str] = field(default_factory=list)
    features: list[str] = field(default_factory=lambda: list(DEFAULT_FEATURES))
    cfgs: list[str] = field(default_factory=list)

    @property
    def where(self) -> str:
        return f"{PAGE.relative_to(ROOT)}:{self.line} ({self.heading})"


@dataclass
class Page:
    examples: list[Example] = field(default_factory=list)
    panics: list[str] = field(default_factory=list)


def code_text(text: str) -> str:
    """The text of a code span: one space on both sides is padding."""
    if len(text) > 1 and text.startswith(" ") and text.endswith(" ") and text.strip():
        return text[1:-1]
    return text


def code_list(value: str) -> list[str]:
    """`a`, `b` as a list; `none` as the empty list."""
    if value.strip() == "none":
        return []
    return [code_text(m[2]) for m in CODE_SPAN.finditer(value)]


def read_page(text: str) -> Page:
    page, heading, current = Page(), "", None
    fence: list | None = None  # inside a fenced block: [line, is rust, lines...]
    for number, line in enumerate(text.splitlines(), 1):
        if fence is not None:
            if line.startswith("```"):
                if fence[1]:
                    current = Example(heading, fence[0], "\n".join(fence[2:]) + "\n")
                    page.examples.append(current)
                fence = None
            else:
                fence.append(line)
            continue
        if line.startswith("```"):
            fence = [number, line.strip() == "```rust"]
        elif line.startswith("#"):
            heading, current = line.lstrip("#").strip(), None
        elif m := PANIC.match(line):
            page.panics.append(code_text(m[2]))
        elif m := EXPECT.match(line):
            need(current, number, "Expect")
            message, where = code_text(m[2]), code_text(m[4])
            current.diagnostics.append(f"{message} @ {where}")
        elif m := FEATURES.match(line):
            need(current, number, "Runtime features").features = code_list(m[1])
        elif m := CFG.match(line):
            need(current, number, "Cfg").cfgs = code_list(m[1])
        elif line.startswith(("Expect:", "Runtime features:", "Cfg:", "Run-time panic:")):
            raise ValueError(f"{PAGE}:{number}: cannot read {line!r}")
    if fence is not None:
        raise ValueError(f"{PAGE}:{fence[0]}: unclosed code block")
    return page


def need(example: Example | None, number: int, what: str) -> Example:
    if example is None:
        raise ValueError(f"{PAGE}:{number}: `{what}:` belongs after a ```rust block")
    return example


def source_file(example: Example) -> str:
    for d in example.diagnostics:
        file = d.rpartition(" @ ")[2].split(":")[0]
        if file in SOURCE_FILES:
            return file
    raise ValueError(f"{example.where}: no `Expect:` line locates it in one of {SOURCE_FILES}")


def write_case(example: Example, name: str) -> Path:
    """The example as a case folder that run.py can build."""
    case = CASES / name
    shutil.rmtree(case, ignore_errors=True)
    (case / "src").mkdir(parents=True)
    (case / source_file(example)).write_text(example.source)
    lines = ["mode: build", "features: " + " ".join(example.features),
             "cfg: " + " ".join(example.cfgs), *example.diagnostics]
    (case / "expect.txt").write_text("\n".join(lines) + "\n")
    return case


SPAN_LOCATION = run.location


def caret_location(span: dict, crate: Path) -> str:
    """Where rustc's caret lands in the terminal: a span inside another
    crate's macro is shown at its invocation in the user's crate. run.py
    keeps the span itself; the page documents what the user sees."""
    while span.get("expansion") and not inside(span, crate):
        span = span["expansion"]["span"]
    return SPAN_LOCATION(span, crate)


def inside(span: dict, crate: Path) -> bool:
    name = Path(span["file_name"])
    return not name.is_absolute() or name.is_relative_to(crate)



def message_patterns() -> dict[str, re.Pattern]:
    """Each fixed message as a pattern: its `{holes}` match any text."""
    entry = re.compile(r'^VIREO_MESSAGE\((\w+), "((?:[^"\\]|\\.)*)"\)', re.M)
    patterns = {}
    for ident, literal in entry.findall(MESSAGES.read_text()):
        text = re.sub(r"\\(.)", r"\1", literal)
        pieces = re.split(r"\{[a-z_]+\}", text)
        patterns[ident] = re.compile(".+".join(re.escape(p) for p in pieces))
    return patterns


def undocumented(page: Page) -> list[str]:
    shown = list(page.panics)
    for example in page.examples:
        for d in example.diagnostics:
            message = d.partition(": ")[2].rpartition(" @ ")[0]
            shown.append(message.removeprefix(PANICKED))
    return [f"src/messages.def: `{ident}` has no entry in {PAGE.relative_to(ROOT)}"
            for ident, pattern in message_patterns().items()
            if not any(pattern.fullmatch(s) for s in shown)]


def check(example: Example, name: str, triple: str) -> list[str]:
    if not example.diagnostics:
        return ["no `Expect:` line: every ```rust example must fail as documented"]
    return run.run_case(write_case(example, name), triple)


def main(argv: list[str]) -> int:
    try:
        page = read_page(PAGE.read_text())
    except (ValueError, OSError) as error:
        print(f"FAIL {error}")
        return 1
    named = [(f"catalogue_{i:02d}", e) for i, e in enumerate(page.examples, 1)]
    if argv:
        named = [(n, e) for n, e in named if any(a in e.heading for a in argv)]
    # Examples that share cfgs run together: the stand-in is rebuilt per set.
    named.sort(key=lambda ne: (ne[1].cfgs, ne[0]))
    run.location = caret_location
    triple = run.host_triple()
    failed = run.run_checks([(e.where, (n, e)) for n, e in named],
                            lambda ne: check(ne[1], ne[0], triple))
    missing = undocumented(page)
    for m in missing:
        print(f"FAIL {m}")
    print(f"catalogue: {len(named) - failed} examples as documented, {failed} not; "
          f"{len(missing)} messages undocumented")
    return 1 if failed or missing or not named else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
