#!/usr/bin/env bash
# The one test command: every stage in order, stopping at the first failure.
#
#   bash tools/test-all.sh            # all stages
#   bash tools/test-all.sh e2e ide    # only the named stages
#
# First it sets up the machine (tools/setup.sh): as root it installs the
# missing packages of tools/packages.txt, otherwise it names them and stops.
# With named stages a missing package is a warning, as they may not need it.
#
# To add a stage, write a function `stage_NAME` and add NAME to STAGES.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"
. tools/setup.sh
JOBS=$(nproc 2>/dev/null || echo 2)
# Cheap, broad stages first. Each stage builds what it checks, so any one
# runs alone on a fresh clone.
STAGES=(layers unit adapter build_script package adapter_clang e2e viewer_install ide example compilers core_symbols cross sanitizers fuzz)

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

# The core's includes follow its layers (host/README.md).
stage_layers() { bash tools/stages/layers.sh; }

# The core archives (CMake's and cargo's, each built first) make no I/O calls
# and hold no writable globals.
stage_core_symbols() { bash tools/stages/core_symbols.sh; }

# The adapter's own tests: the checks on what the core hands back.
stage_adapter() {
  CARGO_TARGET_DIR=tests/e2e/target/shared cargo test --offline --quiet --target "$(host_triple)"
}

# The build script's commands and `cargo:` lines for Windows (MSVC, GNU),
# Apple and the BSDs, run with stand-in tools (tests/build_script/run.py).
stage_build_script() { python3 tests/build_script/run.py; }

# The package builds, ships nothing extra and passes its doctests unpacked.
stage_package() { bash tools/stages/package.sh; }

# The plug-in builds with clang as well as with g++ (the e2e stage uses c++).
stage_adapter_clang() {
  CXX=clang++ CARGO_TARGET_DIR=target/clang cargo build --offline --quiet
  echo "vireo_macros builds with clang++"
}

# User crates compiled and run against the stand-in runtime, then the
# examples of the error catalogue (docs/errors.md) and of the README checked
# against rustc.
stage_e2e() {
  python3 tests/e2e/run.py
  python3 tests/e2e/catalogue.py
  python3 tests/docs/readme_test.py --build
}

# The viewer installed as users install it, with cargo alone, then run as
# `cargo vireo-expand` on the e2e crates: its default output, pasted back,
# compiles and adds no clippy lint.
stage_viewer_install() {
  local root
  root=$(mktemp -d)
  trap 'rm -rf "$root"' RETURN
  cargo install --path tools/cargo-vireo-expand --offline --root "$root" --quiet -j "$JOBS"
  # The e2e crates, their manifests written, are where the runner left them.
  PATH="$root/bin:$PATH" python3 tests/expand/paste_back.py
  local got
  got=$(cd tests/e2e/target/cases/entry_test_rt && PATH="$root/bin:$PATH" cargo vireo-expand default_flavor)
  grep -q 'new_current_thread' <<<"$got" || { printf 'cargo vireo-expand gave:\n%s\n' "$got"; return 1; }
  echo "viewer_install: \`cargo vireo-expand default_flavor\` expands the e2e crate's test"
}

# The IDE's macro server loads the same plug-in with its own tokens and
# spans that carry no source positions; the adapter must not depend on them.
# Cases: tests/ide/cases.py.
stage_ide() { python3 tests/ide/run.py; }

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

# The core and its unit tests cross-built for Windows GNU (run under wine,
# with the thread and viewer tests), aarch64 and s390x (under qemu-user) and
# i686; every core source in MSVC's dialect (clang-cl) and over libc++ for
# macOS and FreeBSD.
stage_cross() { bash tools/stages/cross.sh; }

# Unit tests under ASan+UBSan (g++, clang) and TSan (clang).
stage_sanitizers() { bash tools/stages/sanitizers.sh; }

# A short run of every fuzz target; longer runs: see fuzz/README.md.
stage_fuzz() { bash tools/stages/fuzz.sh; }


main() {
  local selected=("$@")
  if [ ${#selected[@]} -gt 0 ]; then
    setup || echo "setup: going on with the named stages" >&2
  else
    selected=("${STAGES[@]}")
    setup || exit 1
  fi
  local stage start=$SECONDS
  for stage in "${selected[@]}"; do
    if ! declare -F "stage_$stage" >/dev/null; then
      echo "unknown stage: $stage (stages: ${STAGES[*]})" >&2
      exit 2
    fi
    banner "stage: $stage"
    # A subshell outside any `if`, so that `set -e` holds inside the stage.
    local status=0 began=$SECONDS
    set +e
    (set -e; "stage_$stage")
    status=$?
    set -e
    if [ "$status" -ne 0 ]; then
      banner "FAILED: $stage (exit $status)"
      exit 1
    fi
    echo "stage $stage: $((SECONDS - began)) s"
  done
  banner "all stages passed in $((SECONDS - start)) s: ${selected[*]}"
}

main "$@"
