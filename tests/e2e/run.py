#!/usr/bin/env python3
"""End-to-end cases: user crates built with cargo against the stand-in runtime.

Each folder under cases/ holds a crate's `src/` and an `expect.txt` (format in
README.md beside this file). The runner copies the case into the build area
with a generated manifest, builds it with `--message-format=json`, compares
every error and warning of the case's own crate with the expected list, and
then runs what it built when the case asks for it.

  run.py [NAME_SUBSTRING ...]     run all cases, or those whose name matches
"""

from __future__ import annotations

import json
import os
import shutil
import subprocess
import sys
from dataclasses import dataclass, field
from pathlib import Path

E2E = Path(__file__).resolve().parent
CASES = E2E / "cases"
AREA = E2E / "target"
STAND_IN = E2E / "vireo"
ATTRS = E2E / "attrs"

MANIFEST = """\
[package]
name = "{name}"
version = "0.1.0"
edition = "{edition}"
publish = false

[workspace]

[dependencies]
vireo = {{ path = "{stand_in}", features = [{features}] }}
{deps}
[lints.rust]
unexpected_cfgs = {{ level = "warn", check-cfg = ['cfg(vireo_unstable)'] }}
"""

MODES = ("run", "test", "build")
EDITIONS = ("2021", "2024")


@dataclass
class Expectation:
    mode: str = "run"
    edition: str = "2021"
    features: list[str] = field(default_factory=list)
    cfgs: list[str] = field(default_factory=list)
    deps: list[str] = field(default_factory=list)
    diagnostics: list[str] = field(default_factory=list)
    stdout: list[str] = field(default_factory=list)
    exit: int = 0

    @property
    def fails(self) -> bool:
        return any(d.startswith("error: ") for d in self.diagnostics)


def read_expectation(path: Path) -> Expectation:
    e = Expectation()
    for number, raw in enumerate(path.read_text().splitlines(), 1):
        line = raw.rstrip()
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        key, sep, value = line.partition(": ")
        if not sep and line.endswith(":"):
            key, value = line[:-1], ""
        elif not sep:
            raise ValueError(f"{path}:{number}: expected `key: value`, got {raw!r}")
        if key in ("error", "warning"):
            e.diagnostics.append(f"{key}: {value}")
        elif key == "stdout":
            e.stdout.append(value)
        elif key == "mode" and value in MODES:
            e.mode = value
        elif key == "edition" and value in EDITIONS:
            e.edition = value
        elif key == "features":
            e.features = value.replace(",", " ").split()
        elif key == "cfg":
            e.cfgs = value.replace(",", " ").split()
        elif key == "deps":
            e.deps = value.replace(",", " ").split()
            for dep in e.deps:
                if not (ATTRS / dep / "Cargo.toml").is_file():
                    raise ValueError(f"{path}:{number}: no crate attrs/{dep}")
        elif key == "exit":
            e.exit = int(value)
        else:
            raise ValueError(f"{path}:{number}: unknown line {raw!r}")
    return e


def host_triple() -> str:
    out = subprocess.run(["rustc", "-vV"], capture_output=True, text=True, check=True).stdout
    return next(l.split(": ", 1)[1] for l in out.splitlines() if l.startswith("host: "))


def prepare(case: Path, e: Expectation) -> Path:
    """The case copied into the build area, beside its generated manifest."""
    crate = AREA / "cases" / case.name
    if crate.exists():
        shutil.rmtree(crate / "src", ignore_errors=True)
    crate.mkdir(parents=True, exist_ok=True)
    shutil.copytree(case / "src", crate / "src")
    manifest = MANIFEST.format(
        name=case.name.replace("-", "_"),
        edition=e.edition,
        stand_in=STAND_IN.as_posix(),
        features=", ".join(f'"{f}"' for f in e.features),
        deps="".join(f'{d} = {{ path = "{(ATTRS / d).as_posix()}" }}\n' for d in e.deps),
    )
    path = crate / "Cargo.toml"
    if not path.exists() or path.read_text() != manifest:
        path.write_text(manifest)
    return crate


def cargo_env(e: Expectation) -> dict[str, str]:
    env = dict(os.environ)
    env["CARGO_TARGET_DIR"] = str(AREA / "shared")
    # With an explicit --target, RUSTFLAGS reach only the target crates, so
    # the proc macro (a host crate) is built once for every set of cfgs.
    env["RUSTFLAGS"] = " ".join(f"--cfg {c}" for c in e.cfgs)
    env.pop("CARGO_ENCODED_RUSTFLAGS", None)
    return env


def location(span: dict, crate: Path) -> str:
    name = Path(span["file_name"])
    if name.is_absolute():
        for base in (crate, E2E):
            if name.is_relative_to(base):
                name = name.relative_to(base)
                break
    return f"{name.as_posix()}:{span['line_start']}:{span['column_start']}"


def diagnostic(message: dict, crate: Path) -> str | None:
    level = message["level"]
    if level not in ("error", "warning"):
        return None
    text = message["message"]
    # A failed expansion is reported as a panic whose message is a child
    # `help: message: ...`; the message is what the case wants to check.
    for child in message.get("children", []):
        if text.endswith("panicked") and child["message"].startswith("message: "):
            text += ": " + child["message"][len("message: "):]
    if text.startswith("aborting due to") or text.endswith("warnings emitted") \
            or text.endswith("warning emitted"):
        return None
    primary = next((s for s in message["spans"] if s["is_primary"]), None)
    where = location(primary, crate) if primary else "-"
    return f"{level}: {text} @ {where}"


@dataclass
class Built:
    ok: bool
    diagnostics: list[str]
    executables: list[str]
    stderr: str


def build(crate: Path, e: Expectation, triple: str) -> Built:
    """Diagnostics of the case's own crate and the executables it made."""
    command = ["cargo", "test", "--no-run", "--tests"] if e.mode == "test" else ["cargo", "build"]
    command += ["--offline", "--quiet", "--message-format=json", "--target", triple,
                "--manifest-path", str(crate / "Cargo.toml")]
    done = subprocess.run(command, capture_output=True, text=True, env=cargo_env(e))
    diagnostics, executables = [], []
    for line in done.stdout.splitlines():
        if not line.startswith("{"):
            continue
        record = json.loads(line)
        src = Path(record.get("target", {}).get("src_path", "/"))
        if not src.is_relative_to(crate):
            continue
        if record["reason"] == "compiler-message":
            d = diagnostic(record["message"], crate)
            if d is not None:
                diagnostics.append(d)
        elif record["reason"] == "compiler-artifact" and record.get("executable"):
            executables.append(record["executable"])
    return Built(done.returncode == 0, diagnostics, executables, done.stderr)


def run_executables(executables: list[str], e: Expectation) -> list[str]:
    problems, stdout = [], []
    args = ["--test-threads=1"] if e.mode == "test" else []
    for exe in executables:
        done = subprocess.run([exe, *args], capture_output=True, text=True, timeout=120)
        stdout += done.stdout.splitlines()
        if done.returncode != e.exit:
            problems.append(f"{Path(exe).name} exited {done.returncode}, expected {e.exit}\n"
                            f"{done.stdout}{done.stderr}")
    if not executables:
        problems.append("nothing was built to run")
    problems += missing_lines(e.stdout, stdout)
    return problems


def missing_lines(wanted: list[str], got: list[str]) -> list[str]:
    """Wanted lines must appear in order; other lines may come between."""
    rest = iter(got)
    for line in wanted:
        if not any(g.rstrip() == line for g in rest):
            return [f"stdout lacks {line!r} (in order); it was:\n" + "\n".join(got)]
    return []


def run_case(case: Path, triple: str) -> list[str]:
    e = read_expectation(case / "expect.txt")
    return check_crate(prepare(case, e), e, triple)


def check_crate(crate: Path, e: Expectation, triple: str) -> list[str]:
    """What differs from `e` when the prepared crate is built and run."""
    built = build(crate, e, triple)
    if built.diagnostics != e.diagnostics:
        return ["diagnostics differ\n  expected:\n" + "".join(f"    {d}\n" for d in e.diagnostics)
                + "  got:\n" + "".join(f"    {d}\n" for d in built.diagnostics)
                + ("" if built.diagnostics else built.stderr)]
    if built.ok == e.fails:
        return [f"the build {'passed' if built.ok else 'failed'} unexpectedly\n{built.stderr}"]
    if e.fails or e.mode == "build":
        return []
    return run_executables(built.executables, e)



def run_checks(labelled, check) -> int:
    """Runs `check` on each (label, item), printing `ok` or `FAIL` with the
    problems it lists; gives how many failed."""
    failed = 0
    for label, item in labelled:
        try:
            problems = check(item)
        except (ValueError, OSError, subprocess.SubprocessError) as error:
            problems = [str(error)]
        if problems:
            failed += 1
            print(f"FAIL {label}")
            for p in problems:
                print("  " + p.replace("\n", "\n  ").rstrip())
        else:
            print(f"ok   {label}")
    return failed

def main(argv: list[str]) -> int:
    cases = sorted(p for p in CASES.iterdir() if (p / "expect.txt").is_file())
    if argv:
        cases = [c for c in cases if any(a in c.name for a in argv)]
    triple = host_triple()
    # Cases that share cfgs run together, so the stand-in is rebuilt once per set.
    cases.sort(key=lambda c: (read_expectation(c / "expect.txt").cfgs, c.name))
    failed = run_checks([(c.name, c) for c in cases], lambda c: run_case(c, triple))
    print(f"e2e: {len(cases) - failed} passed, {failed} failed")
    return 1 if failed or not cases else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
