#!/usr/bin/env bash
# The one test command: every stage in order, stopping at the first failure.
#
#   bash tools/test-all.sh            # all stages
#   bash tools/test-all.sh e2e ide    # only the named stages
#
# To add a stage, write a function `stage_NAME` and add NAME to STAGES.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
JOBS=$(nproc 2>/dev/null || echo 2)
# Cheap, broad stages first. Each stage builds what it checks, so any one
# runs alone on a fresh clone.
STAGES=(unit adapter package adapter_clang e2e ide example compilers core_symbols sanitizers fuzz)

host_triple() {
  rustc -vV | sed -n 's/^host: //p'
}

banner() {
  printf '\n==== %s ====\n' "$*"
}

# C++ unit tests, built with g++ and warnings as errors, run through ctest.
stage_unit() {
  cmake -S . -B build-test-gcc -G Ninja -DCMAKE_CXX_COMPILER=g++ -DVIREO_WERROR=ON -DVIREO_BATCH_BUILD=ON >/dev/null
  ninja -C build-test-gcc
  ctest --test-dir build-test-gcc --output-on-failure -j "$JOBS"
}

# The core archives (CMake's and cargo's, each built first) make no I/O calls
# and hold no writable globals.
stage_core_symbols() { bash tools/stages/core_symbols.sh; }

# The adapter's own tests: the checks on what the core hands back.
stage_adapter() {
  CARGO_TARGET_DIR=tests/e2e/target/shared cargo test --offline --quiet --target "$(host_triple)"
}

# The package builds, ships nothing extra and passes its doctests unpacked.
stage_package() { bash tools/stages/package.sh; }

# The plug-in builds with clang as well as with g++ (the e2e stage uses c++).
stage_adapter_clang() {
  CXX=clang++ CARGO_TARGET_DIR=target/clang cargo build --offline --quiet
  echo "vireo_macros builds with clang++"
}

# User crates compiled and run against the stand-in runtime, then the
# examples of the error catalogue (docs/errors.md) checked against rustc.
stage_e2e() {
  python3 tests/e2e/run.py
  python3 tests/e2e/catalogue.py
}

# The IDE's macro server loads the same plug-in with spans that carry no
# source positions; the adapter must not depend on them.
stage_ide() {
  local tool
  tool=$(ide_expand_tool) || { echo "ide-expand not found: stage skipped"; return 0; }
  local dylib got want='::core::compile_error! { "The #[vireo::main] macro requires rt or rt-multi-thread." }'
  dylib=$(plugin_dylib)
  got=$("$tool" "$dylib" main_fail 'async fn main() {}')
  if [ "$got" != "$want" ]; then
    printf 'ide-expand main_fail gave:\n%s\nwanted:\n%s\n' "$got" "$want"
    return 1
  fi
  echo "ide: main_fail expands in the IDE's macro server"

  # Mid-typing input: an unfinished expression in the body (which the macro
  # carries unread) and a missing comma between arguments. The function must
  # come back rewritten, followed by exactly one error.
  got=$("$tool" "$dylib" main 'async fn main() { let port = config.; serve(port).await; }' \
    --attr 'flavor = "current_thread" worker_threads = 2')
  local start='fn main() { let body = async { let port = config.; serve(port).await; }; '
  local error='::core::compile_error! { "expected `,`" }'
  if [[ "$got" != "$start"*"block_on(body); }"*" } $error" ]] ||
    [ "$(grep -o 'compile_error!' <<<"$got" | wc -l)" -ne 1 ]; then
    printf 'ide-expand main, mid-typing, gave:\n%s\nwanted it to start with:\n%s\nand end with its one error:\n%s\n' \
      "$got" "$start" "$error"
    return 1
  fi
  echo "ide: a half-typed function comes back rewritten with one error"
}

# Builds the plug-in as the e2e stage and the example do, and prints the
# dylib's path.
plugin_dylib() {
  local host
  host=$(host_triple)
  CARGO_TARGET_DIR=tests/e2e/target/shared cargo build --offline --quiet --message-format=json \
    --target "$host" --manifest-path examples/hello/Cargo.toml |
    python3 -c 'import json, sys
for line in sys.stdin:
    r = json.loads(line)
    if r.get("reason") == "compiler-artifact" and r["target"]["name"] == "vireo_macros":
        print(next(f for f in r["filenames"] if f.endswith(".so")))'
}

ide_expand_tool() {
  local candidate
  for candidate in "$ROOT/../shared/tools/ide-expand" /work/shared/tools/ide-expand; do
    if [ -x "$candidate" ] || [ -f "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

# The README's example program runs.
stage_example() {
  local out
  out=$(bash tools/run-example.sh)
  echo "$out"
  grep -qx 'hello from vireo' <<<"$out"
  echo "example: ok"
}

# The plug-in builds with the oldest supported g++ and clang, and over libc++.
stage_compilers() { bash tools/stages/compilers.sh; }

# Unit tests under ASan+UBSan (g++, clang) and TSan (clang).
stage_sanitizers() { bash tools/stages/sanitizers.sh; }

# A short run of every fuzz target; longer runs: see fuzz/README.md.
stage_fuzz() { bash tools/stages/fuzz.sh; }


main() {
  local selected=("$@")
  [ ${#selected[@]} -gt 0 ] || selected=("${STAGES[@]}")
  local stage
  for stage in "${selected[@]}"; do
    if ! declare -F "stage_$stage" >/dev/null; then
      echo "unknown stage: $stage (stages: ${STAGES[*]})" >&2
      exit 2
    fi
    banner "stage: $stage"
    # A subshell outside any `if`, so that `set -e` holds inside the stage.
    local status=0
    set +e
    (set -e; "stage_$stage")
    status=$?
    set -e
    if [ "$status" -ne 0 ]; then
      banner "FAILED: $stage (exit $status)"
      exit 1
    fi
  done
  banner "all stages passed: ${selected[*]}"
}

main "$@"
