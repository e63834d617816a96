#!/usr/bin/env bash
# A short run of every fuzz target (libFuzzer, clang, address + undefined
# behaviour sanitizers, the core instrumented too), each from its seed
# corpus in fuzz/corpus/<target>/, which is read and never changed.
#
#   bash tools/stages/fuzz.sh                   # every target, FUZZ_SECONDS each
#   FUZZ_SECONDS=600 bash tools/stages/fuzz.sh main_fuzzer
#
# An input that breaks a target is kept in build-stage-asan-clang/findings/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

SECONDS_EACH=${FUZZ_SECONDS:-10}
PARALLEL=${FUZZ_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
. tools/stages/sanitized_build.sh
DIR=$CLANG_ASAN_DIR

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzzer.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
clang_asan_build "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$DIR/findings"

fuzz_one() {  # target; prints one line, fails when the target found something
  local t=$1 out=$work/$1
  mkdir -p "$out/corpus"
  if "$DIR/$t" -max_total_time="$SECONDS_EACH" -timeout=20 -rss_limit_mb=6144 \
    -print_final_stats=1 -artifact_prefix="$DIR/findings/$t-" "$out/corpus" "fuzz/corpus/$t" \
    >"$out.log" 2>&1; then
    echo "$t: $(sed -n 's/^stat::number_of_executed_units: *//p' "$out.log") executions, nothing found"
  else
    echo "$t: FOUND A FAULT"
    grep -E -A30 'ERROR|property broken|runtime error' "$out.log" | head -60
    return 1
  fi
}
export -f fuzz_one
export DIR SECONDS_EACH work

start=$SECONDS
printf '%s\n' "${targets[@]}" | xargs -P "$PARALLEL" -I{} bash -c 'fuzz_one {}'
echo "fuzz: ${#targets[@]} targets, ${SECONDS_EACH} s each, $((SECONDS - start)) s"
