#!/usr/bin/env python3
"""CPU cost of compiling the C++ core, one revision beside another.

Compiles the core (host/ and src/) as one unity
translation unit and as N batches of contiguous files, with each compiler at
each optimisation level, and reports the CPU seconds (user + system, summed
over the batches) as the median of interleaved rounds: every round compiles
every revision in every configuration once, so load on a shared machine
falls on all of them alike.

  core_compile_cost.py [--revs bfe0034,WORKTREE] [--compilers g++,clang++]
                       [--opts=-O1,-O2] [--batches 1,4] [--rounds 3] [--jobs 4]

A revision is anything `git archive` takes; WORKTREE is the files as they are.
"""
from __future__ import annotations

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tarfile
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def export(rev: str, into: Path) -> Path:
    if rev == "WORKTREE":
        return ROOT
    dest = into / rev
    dest.mkdir(parents=True)
    archive = subprocess.run(["git", "-C", str(ROOT), "archive", rev, "host", "src"],
                             check=True, capture_output=True).stdout
    with tempfile.TemporaryFile() as f:
        f.write(archive)
        f.seek(0)
        tarfile.open(fileobj=f).extractall(dest)
    return dest


def core_sources(tree: Path) -> list[Path]:
    found = [p for d in ("host", "src") for p in (tree / d).rglob("*.cpp")]
    return sorted(found)


def write_batches(tree: Path, sources: list[Path], count: int, into: Path) -> list[Path]:
    into.mkdir(parents=True, exist_ok=True)
    size = -(-len(sources) // count)
    batches = []
    for i in range(count):
        part = sources[i * size:(i + 1) * size]
        if not part:
            break
        path = into / f"batch_{count}_{i}.cpp"
        path.write_text("".join(f'#include "{p}"\n' for p in part))
        batches.append(path)
    return batches


def cpu_seconds(commands: list[list[str]], jobs: int) -> float:
    """Runs the commands `jobs` at a time; the CPU time they took in all."""
    total = 0.0
    pending = list(commands)
    running: dict[int, list[str]] = {}
    while pending or running:
        while pending and len(running) < jobs:
            cmd = pending.pop(0)
            running[subprocess.Popen(cmd).pid] = cmd
        pid, status, usage = os.wait4(-1, 0)
        cmd = running.pop(pid)
        if status != 0:
            sys.exit(f"failed: {' '.join(cmd)}")
        total += usage.ru_utime + usage.ru_stime
    return total


def main() -> None:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--revs", default="bfe0034,WORKTREE")
    ap.add_argument("--compilers", default="g++,clang++")
    ap.add_argument("--opts", default="-O1,-O2")
    ap.add_argument("--batches", default="1,4")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()

    revs = args.revs.split(",")
    configs = [(cxx, opt, int(n)) for cxx in args.compilers.split(",")
               for opt in args.opts.split(",") for n in args.batches.split(",")]
    work = Path(tempfile.mkdtemp(prefix="core-compile-cost-"))
    try:
        trees = {rev: export(rev, work / "trees") for rev in revs}
        batches = {(rev, n): write_batches(tree, core_sources(tree), n, work / "batches" / rev)
                   for rev, tree in trees.items() for n in {c[2] for c in configs}}
        samples: dict[tuple, list[float]] = {}
        for r in range(args.rounds):
            for cxx, opt, n in configs:
                for rev in revs:
                    cmds = [[cxx, "-std=c++20", opt, "-fPIC", "-w", f"-I{trees[rev]}", "-c",
                             str(b), "-o", str(b.with_suffix(".o"))] for b in batches[(rev, n)]]
                    samples.setdefault((cxx, opt, n, rev), []).append(cpu_seconds(cmds, args.jobs))
            print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)

        head = f"{'compiler':10} {'opt':4} {'TUs':>4}" + "".join(f" {rev[:12]:>12}" for rev in revs)
        print(head + (f" {'ratio':>7}" if len(revs) == 2 else ""))
        for cxx, opt, n in configs:
            med = [statistics.median(samples[(cxx, opt, n, rev)]) for rev in revs]
            line = f"{cxx:10} {opt:4} {n:>4}" + "".join(f" {m:11.2f}s" for m in med)
            if len(revs) == 2:
                line += f" {med[1] / med[0]:7.2f}"
            print(line)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
