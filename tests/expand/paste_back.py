#!/usr/bin/env python3
"""Pastes `cargo vireo-expand`'s default output back into the end-to-end
crates and checks that it still compiles and that clippy finds nothing in it
that it does not find in the crate as written: the printing adds no lint.
Both layouts: rustfmt's, and the viewer's own (run with no rustfmt on PATH).

Runs the cases whose crates build without diagnostics, each in a copy beside
the e2e build area, against the installed `cargo-vireo-expand` on PATH.

  paste_back.py [NAME_SUBSTRING ...]
"""
from __future__ import annotations

import json
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

E2E = Path(__file__).resolve().parent.parent / "e2e"
sys.path.insert(0, str(E2E))
import run as e2e  # noqa: E402  the e2e runner writes the crates' manifests

AREA = e2e.AREA / "pasted"
HEADER = re.compile(r"^// ---- (\S+): \d+ sites? ----$", re.M)


LAYOUTS = ("rustfmt", "own")


def expanded_files(crate: Path, target: list[str], layout: str,
                   env: dict[str, str]) -> dict[str, str]:
    """The default output, split at its file headers, in the build's
    environment (its RUSTFLAGS decide cfgs)."""
    if layout == "rustfmt":
        command = ["cargo", "vireo-expand", *target]
    else:  # as cargo runs it, but with no rustfmt to be found
        command = [shutil.which("cargo-vireo-expand") or "cargo-vireo-expand", "vireo-expand",
                   *target]
        env = {**env, "PATH": "/nonexistent", "CARGO": shutil.which("cargo") or "cargo",
               "RUSTC": shutil.which("rustc") or "rustc"}
    got = subprocess.run(command, cwd=crate, capture_output=True, text=True, timeout=300,
                         env=env)
    if got.returncode not in (0, 1):
        raise RuntimeError(f"cargo vireo-expand {' '.join(target)} failed:\n{got.stderr}")
    if layout == "rustfmt" and "rustfmt was not found" in got.stderr:
        raise RuntimeError(f"rustfmt is not on PATH:\n{got.stderr}")
    parts = HEADER.split(got.stdout)
    return dict(zip(parts[1::2], parts[2::2]))


def clippy_lints(crate: Path, e: e2e.Expectation, triple: str) -> tuple[bool, list[str]]:
    """Whether clippy's build succeeded, and its lints as `name: the code it points at`."""
    env = e2e.cargo_env(e)
    env["CARGO_TARGET_DIR"] = str(AREA / "shared")
    got = subprocess.run(["cargo", "clippy", "--offline", "--quiet", "--all-targets", "--target",
                          triple, "--message-format=json", "--manifest-path",
                          str(crate / "Cargo.toml")], env=env, capture_output=True, text=True)
    lints = []
    for line in got.stdout.splitlines():
        record = json.loads(line) if line.startswith("{") else {}
        message = record.get("message") if record.get("reason") == "compiler-message" else None
        if not message or message["level"] not in ("warning", "error") or not message["code"]:
            continue
        primary = next((s for s in message["spans"] if s["is_primary"]), None)
        text = primary["text"][0] if primary and primary["text"] else None
        snippet = text["text"][text["highlight_start"] - 1:text["highlight_end"] - 1] if text else ""
        lints.append(f"{message['code']['code']}: {snippet}")
    return got.returncode == 0, sorted(lints)


def squeezed(code: str) -> str:
    """Code without whitespace and `async`, which the entry attributes take
    out of a signature: what is left of the user's text in an expansion."""
    return re.sub(r"\s+", "", re.sub(r"\basync\b", "", code))


def written_by_user(lint: str, sources: str) -> bool:
    """A lint on code as the user wrote it (clippy spares a macro's output,
    and pasting takes that away: `pub unsafe fn` without a safety section):
    not the printing's doing."""
    snippet = squeezed(lint.split(": ", 1)[1])
    return len(snippet) > 3 and snippet in sources


def check(case: Path, triple: str) -> list[str]:
    e = e2e.read_expectation(case / "expect.txt")
    original = e2e.prepare(case, e)
    target = ["--bin", case.name] if (case / "src" / "main.rs").exists() else ["--lib"]
    built, before = clippy_lints(original, e, triple)
    sources = squeezed("".join(f.read_text() for f in sorted((original / "src").rglob("*.rs"))))
    problems = []
    for layout in LAYOUTS:
        files = expanded_files(original, target, layout, e2e.cargo_env(e))
        if not files:  # sites only inside macro definitions: nothing to paste
            return []
        pasted = AREA / layout / case.name  # one folder a layout: no build is taken for another
        shutil.rmtree(pasted, ignore_errors=True)
        shutil.copytree(original, pasted, ignore=shutil.ignore_patterns("target", "Cargo.lock"))
        for name, code in files.items():
            (pasted / name).write_text(code)
        pasted_built, after = clippy_lints(pasted, e, triple)
        if built and not pasted_built:
            problems.append(f"the pasted expansion ({layout} layout) does not compile")
        added = [lint for lint in after if after.count(lint) > before.count(lint)
                 and not written_by_user(lint, sources)]
        if added:
            problems.append(f"lints the printing ({layout} layout) added:\n" +
                            "\n".join(sorted(set(added))))
    return problems


def main(argv: list[str]) -> int:
    triple = e2e.host_triple()
    cases = [c for c in sorted(e2e.CASES.iterdir())
             if not e2e.read_expectation(c / "expect.txt").diagnostics
             and (not argv or any(a in c.name for a in argv))]
    failures = {c.name: p for c in cases if (p := check(c, triple))}
    for name, problems in failures.items():
        print(f"FAIL {name}")
        for p in problems:
            print("  " + p.replace("\n", "\n  "))
    print(f"{len(failures)} of {len(cases)} failing" if failures
          else f"the expansions of {len(cases)} crates paste back clippy-clean")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
