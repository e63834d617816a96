#!/usr/bin/env python3
"""The build script's choices for other platforms, tested as a black box.

The build script is compiled as cargo compiles it, then run once per case
with the environment cargo gives a build script for that target (the
`CARGO_CFG_*` variables as rustc reports them for the triple, `+crt-static`
included where asked), on a small tree of two sources. Only stand-in tools
are on PATH (`stub.py`): each records its arguments and makes the file the
real tool would. A case checks every command the script ran, in order, the
`cargo:` lines it printed (but the watched paths and the variables that every
target watches), and what it reported when the compiler failed.

  run.py [NAME_SUBSTRING ...]    every case, or those whose name matches
"""

from __future__ import annotations

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
AREA = ROOT / "target" / "build-script-stage"

TOOLS = (
    "c++", "g++", "ar", "cl.exe", "lib.exe", "clang-cl", "llvm-lib",
    "x86_64-w64-mingw32-g++", "x86_64-w64-mingw32-ar", "cargo",
)

# Watched by every target: the compiler, its flags, the archiver and the C++
# runtime, each for the triple, the host and plain; and a compiler cache.
COMMON_WATCHED = {
    f"{before}{name}{after}"
    for name in ("CXX", "CXXFLAGS", "AR", "CXXSTDLIB")
    for before, after in (("", "_{triple}"), ("", "_{underscored}"), ("HOST_", ""), ("", ""))
} | {"RUSTC_WRAPPER"}

GNU = "-std=c++20 -O2 -fvisibility=hidden"
GCC = (
    "-std=c++20 -O1 -finline-small-functions -finline-functions -fstore-merging "
    "-foptimize-sibling-calls -fcaller-saves -foptimize-strlen -ftree-slp-vectorize "
    "-fno-tree-loop-optimize -fno-tree-ccp -fno-tree-dce -fno-dse -fno-if-conversion "
    "-fno-cprop-registers -fno-tree-copy-prop -fno-tree-slsr -fno-tree-phiprop "
    "-fno-ipa-reference -fno-ipa-profile -fno-if-conversion2 -fno-lifetime-dse -fno-tree-pta "
    "-fno-ipa-modref -fno-compare-elim -fvisibility=hidden"
)
MSVC = "/nologo /std:c++20 /EHsc {crt} /O2 /utf-8 /Brepro /I$ROOT"


def gnu_commands(cxx: str = "c++", family: str = "gcc", target_flags: str = "-fPIC",
                 ar: str = "ar", archive_how: str = "crsD", more: str = "") -> list[str]:
    """A GNU-style build: the family probe, two compiles (with g++'s flags
    or clang's), the archive (`more` after it: its environment)."""
    flags = f"{target_flags} -I$ROOT".lstrip()
    compile_flags = GCC if family == "gcc" else GNU
    objects = "$OUT/obj/batch_0.o $OUT/obj/batch_1.o"
    return (
        [f"{cxx} {GNU} {flags} -E $OUT/probe/family.cpp"]
        + [
            f"{cxx} {compile_flags} {flags} -MMD -MF $OUT/obj/batch_{i}.d -c batch_{i}.cpp -o $OUT/obj/batch_{i}.o.partial"
            for i in (0, 1)
        ]
        + [f"{ar} {archive_how} $OUT/libvireo_core.a.partial {objects}{more}"]
    )


def msvc_compiles(crt: str, cl: str = "cl.exe") -> list[str]:
    flags = MSVC.format(crt=crt)
    return [f"{cl} {flags} /c batch_{i}.cpp /Fo$OUT/obj/batch_{i}.obj.partial" for i in (0, 1)]


MSVC_ARCHIVE = "lib.exe /NOLOGO /Brepro /OUT:$OUT/vireo_core.lib.partial $OUT/obj/batch_0.obj $OUT/obj/batch_1.obj"
CORE = ["rustc-link-search=native=$OUT", "rustc-link-lib=static=vireo_core"]
STATIC_STDCXX = CORE + ["rustc-link-search=native=$STUBS/lib", "rustc-link-lib=static=stdc++"]


@dataclass
class Case:
    name: str
    triple: str
    commands: list[str]
    cargo: list[str]
    features: str = ""
    vars: dict[str, str] = field(default_factory=dict)
    # Watched beside COMMON_WATCHED.
    watched: list[str] = field(default_factory=list)
    family: str = "gcc"
    fail: bool = False
    # Lines of `cargo::error=`, each a substring that must appear in order.
    errors: list[str] = field(default_factory=list)


def apple(triple: str, version: str, **more) -> Case:
    return Case(
        name=more.pop("name"),
        triple=triple,
        family="clang",
        # Apple's ar has no D: it is told to zero the dates through its
        # environment.
        commands=gnu_commands(family="clang", target_flags=f"-fPIC -mmacosx-version-min={version}",
                              archive_how="crs", more=" ZERO_AR_DATE=1"),
        cargo=CORE + ["rustc-link-lib=dylib=c++"],
        watched=["MACOSX_DEPLOYMENT_TARGET"],
        **more,
    )


def bsd(triple: str, runtime: str) -> Case:
    os_name = triple.split("-")[2]
    family = "clang" if runtime == "c++" else "gcc"
    return Case(
        name=f"{os_name}: the base system's C++ runtime, {runtime}",
        triple=triple,
        family=family,
        commands=gnu_commands(family=family),
        cargo=CORE + [f"rustc-link-lib=dylib={runtime}"],
    )


def mingw(name: str, cxx: str = "g++", ar: str = "ar", vars: dict[str, str] | None = None,
          static: bool = True) -> Case:
    """windows-gnu: no -fPIC; libstdc++ linked in, found through the compiler."""
    asks = [f"{cxx} -print-file-name=libstdc++.a"] if static else []
    return Case(
        name=name,
        triple="x86_64-pc-windows-gnu",
        vars=vars or {},
        commands=gnu_commands(cxx, target_flags="", ar=ar) + asks,
        cargo=STATIC_STDCXX if static else CORE + ["rustc-link-lib=dylib=stdc++"],
    )


CASES = [
    Case(
        name="linux: g++, its libstdc++ linked in",
        triple="x86_64-unknown-linux-gnu",
        commands=gnu_commands() + ["c++ -print-file-name=libstdc++.a"],
        cargo=STATIC_STDCXX,
    ),
    Case(
        name="windows-msvc: the C runtime Rust links, /MD",
        triple="x86_64-pc-windows-msvc",
        commands=msvc_compiles("/MD") + [MSVC_ARCHIVE],
        cargo=CORE,
    ),
    Case(
        name="windows-msvc with +crt-static: the static C runtime, /MT",
        triple="x86_64-pc-windows-msvc",
        features="+crt-static",
        commands=msvc_compiles("/MT") + [MSVC_ARCHIVE],
        cargo=CORE,
    ),
    Case(
        name="windows-msvc, clang-cl and llvm-lib named for the triple: llvm-lib writes no dates",
        triple="x86_64-pc-windows-msvc",
        features="+crt-static",
        vars={"CXX_x86_64_pc_windows_msvc": "clang-cl", "AR_x86_64-pc-windows-msvc": "llvm-lib", "CXX": "cl.exe"},
        commands=msvc_compiles("/MT", "clang-cl")
        + ["llvm-lib /NOLOGO /OUT:$OUT/vireo_core.lib.partial $OUT/obj/batch_0.obj $OUT/obj/batch_1.obj"],
        cargo=CORE,
    ),
    Case(
        name="windows-msvc, a compiler older than the floor",
        triple="x86_64-pc-windows-msvc",
        fail=True,
        commands=msvc_compiles("/MD")
        + [f"cl.exe {MSVC.format(crt='/MD')} /c $OUT/probe/probe.cpp /Fo$OUT/probe/probe.obj"],
        cargo=[],
        errors=[
            "cannot compile C++20",
            "stub: error: this compiler is too old",
            "MSVC 19.29.30133 (Visual Studio 2019 16.11) or later",
        ],
    ),
    mingw("windows-gnu: libstdc++ linked in, so that only system DLLs are imported"),
    mingw(
        "windows-gnu from Linux, mingw-w64 named for the triple",
        cxx="x86_64-w64-mingw32-g++",
        ar="x86_64-w64-mingw32-ar",
        vars={"CXX_x86_64_pc_windows_gnu": "x86_64-w64-mingw32-g++",
              "AR_x86_64_pc_windows_gnu": "x86_64-w64-mingw32-ar"},
    ),
    mingw("windows-gnu, CXXSTDLIB=stdc++: the shared libstdc++", vars={"CXXSTDLIB": "stdc++"}, static=False),
    apple("aarch64-apple-darwin", "11.0", name="macos arm64: Rust's deployment target, 11.0"),
    apple("x86_64-apple-darwin", "10.12", name="macos x86-64: Rust's deployment target, 10.12"),
    apple(
        "x86_64-apple-darwin",
        "13.3",
        name="macos, MACOSX_DEPLOYMENT_TARGET=13.3",
        vars={"MACOSX_DEPLOYMENT_TARGET": "13.3"},
    ),
    bsd("x86_64-unknown-freebsd", "c++"),
    bsd("x86_64-unknown-openbsd", "c++"),
    bsd("x86_64-unknown-netbsd", "stdc++"),
    bsd("x86_64-unknown-dragonfly", "stdc++"),
]


def cargo_cfg(triple: str, features: str) -> dict[str, str]:
    """The CARGO_CFG_* variables cargo derives from rustc's cfg for `triple`."""
    args = ["rustc", "--print", "cfg", "--target", triple]
    if features:
        args += ["-C", f"target-feature={features}"]
    values: dict[str, list[str]] = {}
    for line in subprocess.run(args, check=True, capture_output=True, text=True).stdout.splitlines():
        key, _, value = line.partition("=")
        values.setdefault(key, [])
        if value:
            values[key].append(value.strip('"'))
    return {f"CARGO_CFG_{key.upper()}": ",".join(vals) for key, vals in values.items()}


def build_script(tree: Path, into: Path) -> Path:
    """`tree`'s build.rs, compiled as cargo compiles a build script."""
    binary = into / "build-script-build"
    subprocess.run(
        ["rustc", "--edition", "2021", "--crate-name", "build_script_build", "--crate-type", "bin",
         "--cap-lints", "allow", "-o", str(binary), str(tree / "build.rs")],
        check=True,
    )
    return binary


def stubs(into: Path) -> Path:
    """A folder of stand-in tools: stub.py under each tool's name."""
    into.mkdir()
    stub = into / "stub.py"
    stub.write_text(f"#!{sys.executable}\n" + (HERE / "stub.py").read_text(encoding="utf-8"))
    stub.chmod(0o755)
    for tool in TOOLS:
        (into / tool).symlink_to(stub)
    (into / "lib").mkdir()
    (into / "lib" / "libstdc++.a").write_text("")
    return into


def source_tree(into: Path) -> Path:
    """What the build script compiles: one source under host/, one under src/."""
    for part in ("host", "src"):
        (into / part).mkdir(parents=True)
        (into / part / f"{part}.cpp").write_text("int f();\n")
    return into


def run_case(case: Case, script: Path, tools: Path, tree: Path, scratch: Path) -> list[str]:
    """The case's differences from what it expects; none when it passes."""
    out = scratch / "out"
    out.mkdir()
    log = scratch / "log"
    log.touch()
    env = {
        "PATH": str(tools),
        "STUB_LOG": str(log),
        "CARGO": str(tools / "cargo"),
        "CARGO_MANIFEST_DIR": str(tree),
        "CARGO_PKG_NAME": "vireo_macros",
        "OUT_DIR": str(out),
        "TARGET": case.triple,
        "HOST": case.triple,
        "OPT_LEVEL": "0",
        "DEBUG": "true",
        "PROFILE": "debug",
        # One job: the compiles run one after another, so the log is in order.
        "NUM_JOBS": "1",
        "RUSTC": "rustc",
        **cargo_cfg(case.triple, case.features),
        **case.vars,
    }
    if case.family == "clang":
        env["STUB_FAMILY"] = "clang"
    if case.fail:
        env["STUB_FAIL"] = "1"
    done = subprocess.run([str(script)], env=env, capture_output=True, text=True)

    def tidy(text: str) -> str:
        return text.replace(str(out), "$OUT").replace(str(tree), "$ROOT").replace(str(tools), "$STUBS")

    commands = []
    for line in log.read_text().splitlines():
        entry = json.loads(line)
        words = [entry["tool"], *entry["args"]] + [f"{k}={v}" for k, v in entry["env"].items()]
        commands.append(tidy(" ".join(words)))
    underscored = re.sub(r"[-.]", "_", case.triple)
    common = {name.format(triple=case.triple, underscored=underscored) for name in COMMON_WATCHED}
    cargo, watched, errors = [], [], []
    for line in done.stdout.splitlines():
        if line.startswith("cargo::error="):
            errors.append(tidy(line.removeprefix("cargo::error=")))
        elif not line.startswith("cargo:"):
            continue
        elif line.startswith("cargo:rerun-if-changed="):
            continue
        elif line.startswith("cargo:rerun-if-env-changed="):
            name = line.removeprefix("cargo:rerun-if-env-changed=")
            if name not in common:
                watched.append(name)
        else:
            cargo.append(tidy(line.removeprefix("cargo:")))

    problems = []
    if done.returncode != 0:
        problems.append(f"exit {done.returncode}; stderr:\n{tidy(done.stderr)}")
    for what, got, want in (
        ("commands", commands, case.commands),
        ("cargo lines", cargo, case.cargo),
        ("watched variables", watched, case.watched),
    ):
        if got != want:
            problems.append(f"{what}:\n    got  {json.dumps(got, indent=4)}\n    want {json.dumps(want, indent=4)}")
    text = "\n".join(errors)
    at = 0
    for want in case.errors:
        found = text.find(want, at)
        if found < 0:
            problems.append(f"the error lacks {want!r} (after what came before):\n{text}")
            break
        at = found + len(want)
    if not case.errors and errors:
        problems.append(f"an unexpected error:\n{text}")
    return problems


def main() -> int:
    wanted = sys.argv[1:]
    cases = [case for case in CASES if not wanted or any(w in case.name for w in wanted)]
    shutil.rmtree(AREA, ignore_errors=True)
    AREA.mkdir(parents=True)
    script = build_script(ROOT, AREA)
    tools = stubs(AREA / "stubs")
    tree = source_tree(AREA / "tree")
    passed = failed = 0
    for case in cases:
        with tempfile.TemporaryDirectory(dir=AREA) as scratch:
            problems = run_case(case, script, tools, tree, Path(scratch))
        if problems:
            failed += 1
            print(f"FAIL {case.name}")
            for problem in problems:
                print("  " + problem.replace("\n", "\n  "))
        else:
            passed += 1
            print(f"ok   {case.name}")
    print(f"build_script: {passed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
