#!/usr/bin/env python3
"""vireo-expand on one large file of real Rust: time, throughput and peak
memory against the file's size, for one or more builds side by side.

  bench/viewer_scale.py [--mb 30] [--runs 3] TOOL [TOOL ...]
  bench/viewer_scale.py --sites 5000 [--runs 3] TOOL [TOOL ...]
  bench/viewer_scale.py --sites 24000 --mb 30 [--runs 3] TOOL [TOOL ...]

The file is the Rust sources of this repository, of the system's cargo
registry and of the toolchain's library sources (those that exist), each
kept whole and repeated up to the size. Each tool runs in turn, `--runs`
times; the best time and the largest peak are shown, with ratios to the
first tool. Machines are shared: read the ratios, not the seconds.

With --sites, the file is that many test functions under `#[vireo::test]`
in one `mod tests`, and the cost of a site is the peak over that of the
same file with the attribute naming another crate (no sites), per site.

With both, the file is real sources with that many sites spread among
them, a `mod tests` of sites after every few files, --mb in all: a dense
file, read as the first form is.
"""
from __future__ import annotations

import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def rust_sources() -> list[Path]:
    places = [ROOT, Path("/usr/share/cargo/registry")]
    sysroot = subprocess.run(["rustc", "--print", "sysroot"], capture_output=True, text=True)
    if sysroot.returncode == 0:
        places.append(Path(sysroot.stdout.strip()) / "lib/rustlib/src")
    found = []
    for place in places:
        if place.is_dir():
            found += sorted(p for p in place.rglob("*.rs")
                            if "target" not in p.parts and not p.parts[-2].startswith("build"))
    return found


def corpus(size: int, tool: str) -> list[bytes]:
    """Files that `tool` reads (some of the repository's are broken on
    purpose), whole, repeated up to `size` bytes."""
    pieces = []
    for path in rust_sources():
        try:
            text = path.read_bytes()
            text.decode("utf-8")
        except (OSError, UnicodeDecodeError):
            continue
        if text.startswith(b"#!") and not text.startswith(b"#!["):
            continue  # a shebang only counts on the first line
        read = subprocess.run([tool, str(path)], capture_output=True)
        if read.returncode == 2:
            continue
        pieces.append(text + b"\n")
    if not pieces:
        sys.exit("no Rust sources found")
    out, i, length = [], 0, 0
    while length < size:
        out.append(pieces[i % len(pieces)])
        length += len(out[-1])
        i += 1
    return out


SITE = """    /// Adds, in a runtime of its own.
    #[vireo::test]
    async fn adds_{n}() {{
        let got = async {{ {n} + 1 }}.await;
        assert_eq!(got, {n} + 1, "sums of {n}");
        if got > 2 {{
            println!("{{got}}");
        }}
    }}
"""


def sites_file(count: int, attribute: str = "vireo::test", first: int = 0) -> bytes:
    body = "".join(SITE.format(n=n) for n in range(first, first + count))
    return ("mod tests {\n" + body.replace("vireo::test", attribute) + "}\n").encode()


def dense_file(size: int, count: int, tool: str) -> bytes:
    """`count` sites among whole files of real sources, `size` bytes in
    all: a `mod tests` of sites after each run of files."""
    sites = len(sites_file(count))
    if sites >= size:
        sys.exit(f"{count} sites take {sites / 1e6:.1f} MB: give a larger --mb")
    files = corpus(size - sites, tool)
    blocks = min(len(files), max(1, count // 100))
    out = bytearray()
    for block in range(blocks):
        out += b"".join(files[len(files) * block // blocks:len(files) * (block + 1) // blocks])
        out += sites_file(count * (block + 1) // blocks - count * block // blocks,
                          first=count * block // blocks)
    return bytes(out)


def peak_of_child(command: list[str]) -> tuple[float, int, int]:
    """Seconds, peak resident bytes and status of one run, in a fresh
    process so that the peak is this run's own."""
    probe = ("import resource, subprocess, sys, time\n"
             "t = time.perf_counter()\n"
             "r = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)\n"
             "t = time.perf_counter() - t\n"
             "print(t, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024, r.returncode)\n")
    got = subprocess.run([sys.executable, "-c", probe, *command], capture_output=True, text=True)
    seconds, peak, status = got.stdout.split()
    return float(seconds), int(peak), int(status)


def best_runs(tools: list[str], path: Path, runs: int) -> dict[str, tuple[float, int, int]]:
    best = {tool: (float("inf"), 0, 0) for tool in tools}
    for _ in range(runs):
        for tool in tools:
            seconds, peak, status = peak_of_child([tool, str(path)])
            old = best[tool]
            best[tool] = (min(old[0], seconds), max(old[1], peak), status)
    return best


def per_site(tools: list[str], count: int, runs: int) -> None:
    with tempfile.TemporaryDirectory() as area:
        with_sites, without = Path(area) / "sites.rs", Path(area) / "no_sites.rs"
        with_sites.write_bytes(sites_file(count))
        without.write_bytes(sites_file(count, "other::test"))
        best = best_runs(tools, with_sites, runs)
        floor = best_runs(tools, without, runs)
    size = len(sites_file(count))
    print(f"input: {count} sites, {size / 1e6:.2f} MB")
    for tool in tools:
        seconds, peak, status = best[tool]
        cost = (peak - floor[tool][1]) / count
        print(f"{tool}: {seconds:.2f} s, peak {peak / 1e6:.0f} MB = {peak / size:.1f}x input "
              f"({floor[tool][1] / 1e6:.0f} MB without sites), {cost / 1e3:.1f} KB per site, "
              f"exit {status}")


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--mb", type=float)
    parser.add_argument("--sites", type=int, default=0)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("tools", nargs="+")
    args = parser.parse_args()
    if args.sites and args.mb is None:
        per_site(args.tools, args.sites, args.runs)
        return
    size = int((args.mb or 30) * 1e6)
    if args.sites:
        data = dense_file(size, args.sites, args.tools[0])
    else:
        data = b"".join(corpus(size, args.tools[0]))
    with tempfile.TemporaryDirectory() as area:
        path = Path(area) / "large.rs"
        path.write_bytes(data)
        best = best_runs(args.tools, path, args.runs)
    size = len(data)
    print(f"input: {size / 1e6:.1f} MB" + (f" with {args.sites} sites" if args.sites else ""))
    first = best[args.tools[0]]
    for tool in args.tools:
        seconds, peak, status = best[tool]
        print(f"{tool}: {seconds:.2f} s, {size / seconds / 1e6:.1f} MB/s, peak {peak / 1e6:.0f} MB "
              f"= {peak / size:.1f}x input, exit {status}; "
              f"time x{seconds / first[0]:.2f}, peak x{peak / first[1]:.2f} of the first")


if __name__ == "__main__":
    main()
