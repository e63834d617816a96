#!/usr/bin/env bash
# Instructions the core's entry points take inside rustc, under callgrind:
# `cargo check` of a crate with 500 `#[vireo::test]` functions and one
# `#[vireo::main]` over about 50,000 tokens, with the plug-in as the build
# script of TREE (default: this checkout) builds it. Compares build settings,
# e.g. before and after a change of build.rs:
#
#   git archive bfe0034 | tar -x -C /tmp/before
#   bash bench/expansion_instructions.sh /tmp/before
#   bash bench/expansion_instructions.sh
#   CXXFLAGS=-O1 bash bench/expansion_instructions.sh
#
# Counted from entry to return of each vireo_* entry point, callbacks into
# the adapter included. Needs valgrind.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TREE=$(cd "${1:-$ROOT}" && pwd)
AREA=$ROOT/bench/target/expansion_instructions/$(echo "$TREE ${CXXFLAGS:-}" | cksum | cut -d' ' -f1)
mkdir -p "$AREA/src"

cat >"$AREA/Cargo.toml" <<EOF
[package]
name = "expansions"
version = "0.1.0"
edition = "2021"
publish = false

[workspace]

[dependencies]
vireo = { path = "$TREE/tests/e2e/vireo", features = ["rt-multi-thread"] }
EOF
python3 - "$AREA/src/lib.rs" <<EOF
import sys
sys.path.insert(0, "$ROOT/bench")
import compile_bench as cb
lib = "#![allow(unused_variables, dead_code)]\n"
lib += "".join("#[vireo::test]\n" + cb.TEST_FN.format(k=k) for k in range(500))
lib += '#[vireo::main(flavor = "current_thread")]\npub async fn run() {\n' + cb.nested_body(50000) + "}\n"
open(sys.argv[1], "w").write(lib)
EOF

# rustc runs under callgrind for this crate only.
cat >"$AREA/wrap.sh" <<'EOF'
#!/usr/bin/env bash
for arg in "$@"; do
  if [ "$arg" = expansions ]; then
    toggles=()
    for entry in main main_rt main_fail test test_rt test_fail; do
      toggles+=("--toggle-collect=vireo_$entry")
    done
    exec valgrind --tool=callgrind --callgrind-out-file="$CALLGRIND_OUT" "${toggles[@]}" "$@"
  fi
done
exec "$@"
EOF
chmod +x "$AREA/wrap.sh"

export CARGO_TARGET_DIR=$AREA/target
cargo check --offline --quiet --manifest-path "$AREA/Cargo.toml"
touch "$AREA/src/lib.rs"
CALLGRIND_OUT=$AREA/callgrind.out RUSTC_WRAPPER=$AREA/wrap.sh \
  cargo check --offline --quiet --manifest-path "$AREA/Cargo.toml" 2>"$AREA/valgrind.log"
count=$(sed -n 's/.*Collected : //p' "$AREA/valgrind.log")
echo "$TREE ${CXXFLAGS:-}: $count instructions in the entry points"
