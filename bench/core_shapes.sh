#!/usr/bin/env bash
# Instructions of the core's shapes (bench/expansion_cost.cpp), with the core
# as the build script of TREE (default: this checkout) compiles it: its
# batches, its flags, its archive. The standalone host around it is built
# once at -O2 from this checkout, so only the core differs between trees:
#
#   git archive bfe0034 | tar -x -C /tmp/before
#   bash bench/core_shapes.sh /tmp/before
#   bash bench/core_shapes.sh
#
# `JOBS` (default 2) is the cargo jobs of the build, which sets how many
# batches the core is compiled in. Needs valgrind.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TREE=$(cd "${1:-$ROOT}" && pwd)
JOBS=${JOBS:-2}
AREA=$ROOT/bench/target/core_shapes
HOST=$AREA/standalone
BUILD=$AREA/$(echo "$TREE $JOBS" | cksum | cut -d' ' -f1)
mkdir -p "$HOST" "$BUILD"

if [ ! -f "$HOST/standalone.a" ]; then
  for source in $(find "$ROOT/standalone" -name '*.cpp' | sort); do
    echo "#include \"$source\""
  done >"$HOST/standalone.cpp"
  g++ -std=c++20 -O2 -I"$ROOT" -c "$HOST/standalone.cpp" -o "$HOST/standalone.o"
  ar rcs "$HOST/standalone.a" "$HOST/standalone.o"
fi

(cd "$TREE" && CARGO_TARGET_DIR=$BUILD/target cargo build --quiet --offline -j "$JOBS")
archive=$(ls "$BUILD"/target/debug/build/vireo_macros-*/out/libvireo_core.a | head -1)
g++ -std=c++20 -O2 -I"$ROOT" "$ROOT/bench/expansion_cost.cpp" "$HOST/standalone.a" "$archive" \
  -o "$BUILD/expansion_cost"

count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect="$1" \
    "$BUILD/expansion_cost" "${@:2}" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
echo "$TREE (-j $JOBS): instructions of each shape"
printf '  %-12s %9s\n' \
  test "$(count vireo_test test)" \
  "blocks 250" "$(count vireo_main blocks 250)" \
  "block 250" "$(count vireo_main block 250)" \
  options "$(count vireo_main options)" \
  "enum 8" "$(count vireo_select_priv_declare_output_enum enum 8)" \
  pattern "$(count vireo_select_priv_clean_pattern pattern)"
