#!/usr/bin/env bash
# Builds and runs the example program of examples/hello, offline. It shares
# the build folder and the explicit host target of the end-to-end tests, so
# the C++ core is compiled once for both.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CARGO_TARGET_DIR="$ROOT/tests/e2e/target/shared"
host=$(rustc -vV | sed -n 's/^host: //p')
exec cargo run --offline --quiet --target "$host" --manifest-path "$ROOT/examples/hello/Cargo.toml" "$@"
