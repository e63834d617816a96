#!/usr/bin/env python3
"""Measures what each of the core's sources costs to compile, for the table
of core_build/weights.rs, and prints the table's rows.

Builds the package once to learn its batches' compile command (the `.cmd`
stamp beside each batch: the compiler and flags the build script chose),
then counts under callgrind the instructions of two compiles of each source
of host/ and src/, alone: of the source, and of the `#include` lines at its
top (those of `.def` tables, included inside its code, left out). A batch
parses the headers and instantiates their templates once for all its
sources, so that a source's weight, in millions of instructions, is

  weight = 0.9 * source - 1.05 * headers - 20

with which a batch costs the sum of its sources' weights and about 190 M
more: fitted with g++ 12 on ten batches of two and four (2.1 to 4.8 G
instructions each), within 2.5 %.

  core_weights.py [--jobs 4]
"""
from __future__ import annotations

import argparse
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TARGET = ROOT / "bench" / "target" / "core_weights"


def compile_command() -> list[str]:
    """The compiler and flags of the build's batches."""
    subprocess.run(["cargo", "build", "--offline", "--quiet", "-j", "2",
                    "--target-dir", str(TARGET)], cwd=ROOT, check=True)
    stamps = sorted(TARGET.glob("debug/build/vireo_macros-*/out/obj/batch_0.cmd"),
                    key=lambda p: p.stat().st_mtime)
    if not stamps:
        sys.exit("the build wrote no batch stamp")
    return stamps[-1].read_text().split()


def instructions(command: list[str], source: Path, work: Path) -> int:
    """Instructions of every process of one compile of `source`."""
    out = work / (source.name + ".cg")
    subprocess.run(["valgrind", "--tool=callgrind", "--trace-children=yes",
                    f"--callgrind-out-file={out}.%p", *command,
                    "-c", str(source), "-o", str(work / (source.name + ".o"))],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    total = 0
    for counted in work.glob(source.name + ".cg.*"):
        for line in counted.read_text(errors="replace").splitlines():
            if line.startswith("summary:"):
                total += int(line.split()[1])
                break
    return total


def weight(command: list[str], source: Path, work: Path) -> int:
    """The weight of one source (see above)."""
    mine = work / source.relative_to(ROOT).as_posix().replace("/", "_")
    mine.mkdir()
    headers = mine / "headers.cpp"
    headers.write_text("".join(line + "\n" for line in source.read_text().splitlines()
                               if re.match(r"\s*#\s*include\b", line)
                               and not line.rstrip().endswith('.def"')))
    alone = instructions(command, source, mine)
    parsed = instructions(command, headers, mine)
    return max(1, round(0.9 * alone / 1e6 - 1.05 * parsed / 1e6 - 20))


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    command = compile_command()
    sources = sorted(p for folder in ("host", "src") for p in (ROOT / folder).rglob("*.cpp"))
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(args.jobs) as pool:
        weights = list(pool.map(lambda s: weight(command, s, Path(work)), sources))
    for source, w in zip(sources, weights):
        print(f'    ("{source.relative_to(ROOT).as_posix()}", {w}),')


if __name__ == "__main__":
    main()
