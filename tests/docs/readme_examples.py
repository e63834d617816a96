"""The README's examples, built with rustc against the stand-in runtime.

Every fenced block of README.md outside "What it expands to" (whose pairs
readme_test.py expands) is claimed by one entry of EXAMPLES, found by a line
that the block holds, and checked as the entry says: built as a crate in the
e2e build area (tests/e2e/run.py), its diagnostics compared with those
written down, then run. Where the README says that another way of writing
it fails, the entry builds that way too. A block that no entry claims fails
the check, so a new example comes with its check.
"""
from __future__ import annotations

import re
import shutil
import subprocess
import sys
from pathlib import Path
from typing import Callable

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import run  # noqa: E402

CASES = run.AREA / "readme"
STAND_IN_ROOT = run.STAND_IN / "src" / "lib.rs"
FENCE = re.compile(r"^( *)(`{3,})([^\n`]*)\n(.*?)^\1\2$", re.M | re.S)
EXPANSIONS = "What it expands to"
TRIPLE = run.host_triple()


def blocks(page: str) -> list[tuple[str, str, str]]:
    """(heading, info string, text) of every fenced block, indents removed."""
    found = []
    for match in FENCE.finditer(page):
        indent, info, text = match[1], match[3].strip(), match[4]
        heading = re.findall(r"^## (.*)$", page[: match.start()], re.M)
        lines = [line[len(indent):] if line.startswith(indent) else line
                 for line in text.splitlines()]
        found.append((heading[-1] if heading else "", info, "\n".join(lines) + "\n"))
    return found


PAGE_BLOCKS: list[tuple[str, str, str]] = []


def block(marker: str) -> str:
    """The one block of the page that holds the line `marker`."""
    texts = [t for _, _, t in PAGE_BLOCKS if marker in t.splitlines()]
    if len(texts) != 1:
        raise ValueError(f"README.md has {len(texts)} blocks with the line {marker!r}")
    return texts[0]


def features_of(toml: str) -> list[str]:
    listed = re.search(r"features = \[([^\]]*)\]", toml)
    return re.findall(r'"([^"]+)"', listed[1]) if listed else []


def prepared(name: str, files: dict[str, str], e: run.Expectation) -> Path:
    """`files` as the crate `name` in the e2e build area, with its manifest."""
    case = CASES / name
    shutil.rmtree(case, ignore_errors=True)
    for path, text in files.items():
        (case / path).parent.mkdir(parents=True, exist_ok=True)
        (case / path).write_text(text)
    return run.prepare(case, e)


def crate(name: str, files: dict[str, str], e: run.Expectation,
          lints: str | None = None) -> list[str]:
    """Builds `files` as the crate `name` and compares the outcome with `e`.
    `lints` replaces the manifest's lint table: the e2e manifest declares
    the cfg, which a check of that declaration must not."""
    built = prepared(name, files, e)
    if lints is not None:
        manifest = built / "Cargo.toml"
        base = manifest.read_text().split("[lints.rust]")[0]
        manifest.write_text(base + lints)
    problems = run.check_crate(built, e, TRIPLE)
    return [f"{name}: {p}" for p in problems]


def doctests(name: str, source: str, passed: int | None) -> list[str]:
    """Runs the doctests of the library `source`: `passed` of them must pass,
    or, when None, the run must fail."""
    e = run.Expectation(features=["rt-multi-thread"])
    built = prepared(name, {"src/lib.rs": source}, e)
    done = subprocess.run(
        ["cargo", "test", "--doc", "--offline", "--quiet", "--target", TRIPLE,
         "--manifest-path", str(built / "Cargo.toml")],
        capture_output=True, text=True, env=run.cargo_env(e), timeout=600)
    if passed is None:
        ok = done.returncode != 0 and "test result: FAILED" in done.stdout
    else:
        ok = done.returncode == 0 and f"test result: ok. {passed} passed;" in done.stdout
    want = "failing doctests" if passed is None else f"{passed} passing doctests"
    return [] if ok else [f"{name}: wanted {want}, got\n{done.stdout}{done.stderr}"]


def changed(text: str, old: str, new: str) -> str:
    if old not in text:
        raise ValueError(f"the example no longer holds {old!r}")
    return text.replace(old, new)


# --- The checks, one a block; each names the line that finds its block. ---

def quick_start(code: str) -> list[str]:
    features = features_of(block('vireo = { version = "0.1", features = ["rt-multi-thread"] }'))
    files = {"src/main.rs": code}
    return (crate("readme_quick_start", files,
                  run.Expectation(mode="run", features=features, stdout=["hello from vireo"]))
            + crate("readme_quick_start", files,
                    run.Expectation(mode="test", features=features,
                                    stdout=["test adds ... ok"])))


def quick_start_manifest(toml: str) -> list[str]:
    # Built with the quick start's code.
    return [] if features_of(toml) else ["the quick start's manifest enables no feature"]


def reexports(code: str) -> list[str]:
    # The stand-in runtime, which every e2e case builds with, has these lines.
    if code not in STAND_IN_ROOT.read_text():
        return [f"{STAND_IN_ROOT.relative_to(ROOT)} does not hold the README's re-exports:\n{code}"]
    return []


LOCAL_MAIN = '#[vireo::main(flavor = "local")]\nasync fn main() {\n    println!("local");\n}\n'
UNEXPECTED_CFG = "warning: unexpected `cfg` condition name: `vireo_unstable` @ src/main.rs:1:1"
LOCAL_WITHOUT_CFG = ("error: The local runtime flavor is only available when `vireo_unstable` "
                     "is set. @ src/main.rs:1:1")


def local_cfg_declared(toml: str) -> list[str]:
    # Declared, the cfg draws no warning; undeclared, one whether set or not.
    files = {"src/main.rs": LOCAL_MAIN}
    lints = toml[toml.index("[lints.rust]"):]

    def local(name: str, cfgs: list[str], lints: str, *diagnostics: str) -> list[str]:
        e = run.Expectation(features=["rt-multi-thread"], cfgs=cfgs,
                            diagnostics=list(diagnostics), stdout=["local"])
        return crate(name, files, e, lints=lints)
    return (local("readme_local_declared", ["vireo_unstable"], lints)
            + local("readme_local_undeclared", ["vireo_unstable"], "", UNEXPECTED_CFG)
            + local("readme_local_unset", [], "", LOCAL_WITHOUT_CFG, UNEXPECTED_CFG))


PARSE_TYPE_ERROR = (
    "error: expected `{async block@src/lib.rs:3:1: 3:15}` to be a future that resolves to "
    "`Result<(), Box<dyn Error>>`, but it resolves to `Result<(), Box<ParseIntError>>`"
    " @ src/lib.rs:3:1")
MAIN_TYPE_ERROR = "error: mismatched types @ src/lib.rs:10:5"


def early_return(code: str) -> list[str]:
    boxed = changed(code, "Err(e.into())", "Err(Box::new(e))")
    main_boxed = changed(boxed, "#[vireo::test]\nasync fn parses()",
                         '#[vireo::main(flavor = "current_thread")]\npub async fn parses()')

    def expect(mode: str, diagnostics: list[str], stdout: list[str]) -> run.Expectation:
        return run.Expectation(mode=mode, features=["rt-multi-thread"],
                               diagnostics=diagnostics, stdout=stdout)
    return (crate("readme_early_into", {"src/lib.rs": code},
                  expect("test", [], ["test parses ... ok"]))
            + crate("readme_early_boxed", {"src/lib.rs": boxed},
                    expect("test", [PARSE_TYPE_ERROR], []))
            + crate("readme_early_boxed_main", {"src/lib.rs": main_boxed},
                    expect("build", [MAIN_TYPE_ERROR], [])))


def case_generator_above(code: str) -> list[str]:
    # `cases` stands for the user's generator: the e2e crate that acts as one.
    source = "use generates_cases::cases;\n\n" + code
    return crate("readme_case_generator", {"src/lib.rs": source},
                 run.Expectation(mode="test", features=["rt-multi-thread"],
                                 deps=["generates_cases"],
                                 stdout=["running 2 tests", "test positive::case_1 ... ok",
                                         "test positive::case_2 ... ok"]))


HANGS = """
#[vireo::test]
#[should_panic(expected = "timed out after 50ms")]
async fn hangs() {
    within(Duration::from_millis(50), std::future::pending::<()>()).await;
}
"""


def timeout(code: str) -> list[str]:
    return crate("readme_timeout", {"src/lib.rs": code + HANGS},
                 run.Expectation(mode="test", features=["rt-multi-thread"],
                                 stdout=["test answers_in_time ... ok",
                                         "test hangs - should panic ... ok"]))


NEVER_RUNS = '''
/// ```
/// #[vireo::test]
/// async fn never_runs() {
///     panic!("a test function in a doctest is compiled away");
/// }
/// ```
pub fn documented() {}
'''


def doctest(code: str) -> list[str]:
    # The example's own doctest runs: with a wrong answer, it fails.
    wrong = changed(code, "double(2).await, 4)", "double(2).await, 5)")
    return (doctests("my_crate", code + NEVER_RUNS, passed=2)
            + doctests("my_crate", wrong, passed=None))


def commands(text: str) -> list[str]:
    # Each path a command names is in the source tree.
    paths = [w for line in text.splitlines() for w in line.split() if "/" in w]
    return [f"`{p}` is not in the source tree" for p in paths if not (ROOT / p).exists()]


EXAMPLES: list[tuple[str, Callable[[str], list[str]]]] = [
    ('vireo = { version = "0.1", features = ["rt-multi-thread"] }', quick_start_manifest),
    ('    println!("hello from vireo");', quick_start),
    ("pub use vireo_macros::{main, test};", reexports),
    ("unexpected_cfgs = { level = \"warn\", check-cfg = ['cfg(vireo_unstable)'] }",
     local_cfg_declared),
    ("        Err(e) => return Err(e.into()),", early_return),
    ("#[cases(1, 2)] // your case-generating attribute: above", case_generator_above),
    ("pub async fn within<T>(limit: Duration, work: impl Future<Output = T>) -> T {", timeout),
    ("///     assert_eq!(my_crate::double(2).await, 4);", doctest),
    ("cargo install --path tools/cargo-vireo-expand --offline", commands),
    ("cargo run --offline --manifest-path examples/hello/Cargo.toml", commands),
    ("bash tools/test-all.sh", commands),
]


def main(page: str) -> int:
    PAGE_BLOCKS[:] = [b for b in blocks(page) if b[0] != EXPANSIONS]
    labelled = []
    for heading, info, text in PAGE_BLOCKS:
        claims = [(m, check) for m, check in EXAMPLES if m in text.splitlines()]
        first = text.splitlines()[0] if text.strip() else ""
        label = f"{heading}: ```{info} {first}"
        if len(claims) != 1:
            count = len(claims)
            labelled.append((label, (text, lambda _, n=count: [f"claimed by {n} checks, not one"])))
        else:
            labelled.append((label, (text, claims[0][1])))
    failed = run.run_checks(labelled, lambda item: item[1](item[0]))
    print(f"README.md examples: {len(labelled) - failed} as the page says, {failed} not")
    return 1 if failed or not labelled else 0
