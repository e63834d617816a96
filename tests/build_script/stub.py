"""A stand-in for every program the build script runs: a compiler (GNU or
MSVC style), an archiver, or cargo. It appends its name and arguments to
$STUB_LOG as one JSON line, and makes the file the real program would make,
so that the build goes on as with real tools.

Its answers are set by the environment the build script passes on:
  STUB_FAMILY=clang  preprocessing names clang's family instead of g++'s;
  STUB_FAIL=1        every compile fails, as an old compiler's does.
"""

import json
import os
import sys
from pathlib import Path

# Recorded beside the arguments: what an archiver is told through its
# environment.
RECORDED_ENV = ("ZERO_AR_DATE",)


def record(tool: str, args: list[str]) -> None:
    env = {name: os.environ[name] for name in RECORDED_ENV if name in os.environ}
    with open(os.environ["STUB_LOG"], "a", encoding="utf-8") as log:
        log.write(json.dumps({"tool": tool, "args": args, "env": env}) + "\n")


def write(path: str, text: str = "") -> None:
    Path(path).write_text(text, encoding="utf-8")


def main() -> int:
    tool = Path(sys.argv[0]).name
    args = sys.argv[1:]
    if tool == "cargo":
        print("cargo 1.95.0 (stub)")
        return 0
    record(tool, args)
    for arg in args:
        if arg.startswith("-print-file-name="):
            # The compiler's own copy of a library, where it has one.
            name = arg.split("=", 1)[1]
            own = Path(__file__).resolve().parent / "lib" / name
            print(own if own.is_file() else name)
            return 0
    if "-E" in args:
        family = "other" if os.environ.get("STUB_FAMILY") == "clang" else "gcc"
        print(f"vireo_family_{family}")
        return 0
    if tool in ("ar", "llvm-ar") or tool.endswith("-ar"):
        write(args[1])
        return 0
    if tool.lower() in ("lib.exe", "llvm-lib"):
        for arg in args:
            if arg.upper().startswith("/OUT:"):
                write(arg[5:])
        return 0
    if os.environ.get("STUB_FAIL"):
        print("stub: error: this compiler is too old", file=sys.stderr)
        return 2
    for at, arg in enumerate(args):
        if arg == "-o":
            write(args[at + 1])
        elif arg == "-MF":
            write(args[at + 1], "object: source\n")
        elif arg.startswith("/Fo"):
            write(arg[3:])
    return 0


if __name__ == "__main__":
    sys.exit(main())
