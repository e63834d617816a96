#!/usr/bin/env bash
# The core makes no I/O calls and holds no writable globals: checked on each
# archive it is built into, built (or brought up to date) here first: CMake's
# with g++ (the unit stage's tree), and cargo's with the system's c++ and with
# clang++, each as the e2e and adapter_clang stages build it (same folder,
# same environment, or the build script would rebuild the core on every
# switch). No sanitizer builds: their runtimes add calls of their own.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

cmake -S . -B build-test-gcc -G Ninja -DCMAKE_CXX_COMPILER=g++ -DVIREO_WERROR=ON -DVIREO_BATCH_BUILD=ON >/dev/null
ninja -C build-test-gcc vireo_core
echo "cmake, g++:"
bash tools/check_core_symbols.sh build-test-gcc/libvireo_core.a

# Runs `cargo build ARGS...` and prints the folder where the plug-in's build
# script left the core archive.
core_out_dir() {
  cargo build --offline --quiet --message-format=json "$@" |
    python3 -c 'import json, sys
dirs = [r["out_dir"] for r in map(json.loads, sys.stdin)
        if r.get("reason") == "build-script-executed" and "vireo_macros" in r["package_id"]]
if len(dirs) != 1:
    sys.exit(f"expected one build of vireo_macros, found {len(dirs)}")
print(dirs[0])'
}

host=$(rustc -vV | sed -n 's/^host: //p')
out=$(CARGO_TARGET_DIR=tests/e2e/target/shared core_out_dir --target "$host" \
  --manifest-path examples/hello/Cargo.toml)
echo "cargo, c++: $out"
bash tools/check_core_symbols.sh "$out/libvireo_core.a"

out=$(CXX=clang++ CARGO_TARGET_DIR=target/clang core_out_dir)
echo "cargo, clang++: $out"
bash tools/check_core_symbols.sh "$out/libvireo_core.a"
