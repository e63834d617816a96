#!/usr/bin/env python3
"""Instructions per expansion, counted by callgrind inside the core's entries.

Runs vireo-expand under `valgrind --tool=callgrind`, collecting only while an
exported entry (`vireo_main`, `vireo_test`, ...) runs, so the standalone
host's lexing of the file is left out. Two inputs: one small
`#[vireo::test]` function, and a `#[vireo::main]` whose body is about
200,000 tokens of nested blocks (2,500 top-level statements).

  expansion_instructions.py build/vireo-expand [other/vireo-expand ...]
"""
from __future__ import annotations

import re
import subprocess
import sys
import tempfile
from pathlib import Path

TEST_FN = """#[vireo::test]
async fn adds_up() {
    let sum = 1 + 2;
    assert_eq!(sum, 3);
}
"""


def large_main(tokens: int) -> str:
    # `{ let v0 = 1u64; { let v1 = v0 + 1; ... } }`, eight blocks deep.
    depth, parts, count, chunk = 8, [], 0, 0
    while count < tokens:
        inner = "".join(f"{{ let v{d} = v{d - 1} + 1; " for d in range(1, depth))
        parts.append(f"{{ let v0 = {chunk}u64; " + inner + "}" * depth + "\n")
        count += 7 + 9 * (depth - 1) + 1
        chunk += 1
    return "#[vireo::main]\nasync fn main() {\n" + "".join(parts) + "}\n"


def instructions(tool: str, source: Path) -> int:
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          "--toggle-collect=vireo_main", "--toggle-collect=vireo_test",
                          tool, str(source)], capture_output=True, text=True)
    found = re.search(r"Collected : (\d+)", out.stderr)
    if out.returncode != 0 or not found:
        sys.exit(f"{tool} {source}: {out.stderr[-2000:]}")
    return int(found.group(1))


def main() -> None:
    tools = sys.argv[1:]
    if not tools:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as d:
        inputs = {"test fn": Path(d) / "test_fn.rs", "200k-token main": Path(d) / "large.rs"}
        inputs["test fn"].write_text(TEST_FN)
        inputs["200k-token main"].write_text(large_main(200_000))
        print(f"{'input':18}" + "".join(f" {t[-40:]:>40}" for t in tools))
        for name, path in inputs.items():
            print(f"{name:18}" + "".join(f" {instructions(t, path):>40,}" for t in tools))


if __name__ == "__main__":
    main()
