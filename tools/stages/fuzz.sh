#!/usr/bin/env bash
# Every fuzz target fuzzed in a plain build (clang, -O2, coverage hooks in
# the code under test only), each from its seed corpus in
# fuzz/corpus/<target>/, which is read and never changed; then the corpus it
# grew replayed under the address and undefined behaviour sanitizers. A
# target whose memory grows through its run fails too: its peak RSS at the
# end must not be well above the one halfway (in executions).
#
#   bash tools/stages/fuzz.sh                      # every target, FUZZ_SECONDS each
#   FUZZ_SECONDS=600 bash tools/stages/fuzz.sh main_fuzzer
#   FUZZ_RUNS=10000000 FUZZ_WORKERS=4 FUZZ_JOBS=1 bash tools/stages/fuzz.sh main_fuzzer
#
# FUZZ_SECONDS  seconds of each target's run (default 10)
# FUZZ_RUNS     executions of each target instead, over all its workers
# FUZZ_WORKERS  processes per target (libFuzzer -jobs), sharing its corpus (default 1)
# FUZZ_JOBS     targets run at once (default: the cores, at most 4)
# FUZZ_CORPUS   folder that keeps each target's grown corpus in <target>/,
#               for the next run to start from (default: a temporary one)
# The long campaign, tools/fuzz-campaign.sh, sets them for the entries.
#
# An input that breaks a target is kept in build-stage-fuzz/findings/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
ROOT=$PWD

SECONDS_EACH=${FUZZ_SECONDS:-10}
RUNS=${FUZZ_RUNS:-}
WORKERS=${FUZZ_WORKERS:-1}
PARALLEL=${FUZZ_JOBS:-$(($(nproc) < 4 ? $(nproc) : 4))}
# Growth that fails a target: this many MB more at the end than halfway,
# and half as much again.
GROWTH_MB=24
. tools/stages/sanitized_build.sh
PLAIN=$ROOT/build-stage-fuzz
ASAN=$ROOT/$CLANG_ASAN_DIR

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*_fuzzer.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi
cmake -S . -B "$PLAIN" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVIREO_WERROR=ON \
  -DVIREO_BATCH_BUILD=ON -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O2 -g1" -DVIREO_FUZZ=ON >/dev/null
ninja -C "$PLAIN" "${targets[@]}"
clang_asan_build "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$PLAIN/findings"

# "executions exec/s cov ft rss-halfway peak-rss" of one libFuzzer log.
log_stats() {
  awk '
    /^#[0-9]+/ && / cov: / {
      n[++k] = substr($1, 2) + 0
      for (i = 2; i < NF; i++) {
        if ($i == "cov:") cov = $(i + 1) + 0
        if ($i == "ft:") ft = $(i + 1) + 0
        if ($i == "rss:") rss[k] = $(i + 1) + 0
      }
    }
    /^stat::number_of_executed_units:/ { runs = $2 }
    /^stat::average_exec_per_sec:/ { rate = $2 }
    /^stat::peak_rss_mb:/ { peak = $2 }
    END {
      half = 0
      for (i = 1; i <= k; i++) if (n[i] <= runs / 2) half = rss[i]
      print runs + 0, rate + 0, cov + 0, ft + 0, half + 0, peak + 0
    }' "$1"
}

fuzz_one() {  # target; prints one line, fails when the target found something
  local t=$1 dir=$work/$1 corpus
  corpus=${FUZZ_CORPUS:+$FUZZ_CORPUS/$t}
  corpus=${corpus:-$dir/corpus}
  mkdir -p "$dir" "$corpus"
  local limits=(-max_total_time="$SECONDS_EACH")
  [ -z "$RUNS" ] || limits=(-runs=$(((RUNS + WORKERS - 1) / WORKERS)))
  local flags=("${limits[@]}" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
    -artifact_prefix="$PLAIN/findings/$t-")
  local status=0
  if [ "$WORKERS" -gt 1 ]; then
    (cd "$dir" && "$PLAIN/$t" "${flags[@]}" -jobs="$WORKERS" -workers="$WORKERS" \
      "$corpus" "$ROOT/fuzz/corpus/$t" >/dev/null 2>&1) || status=$?
  else
    "$PLAIN/$t" "${flags[@]}" "$corpus" "fuzz/corpus/$t" >"$dir/fuzz-0.log" 2>&1 || status=$?
  fi
  local runs=0 rate=0 cov=0 ft=0 grew="" log s
  for log in "$dir"/fuzz-*.log; do
    read -r -a s <<<"$(log_stats "$log")"
    runs=$((runs + s[0])) rate=$((rate + s[1]))
    [ "${s[2]}" -le "$cov" ] || cov=${s[2]}
    [ "${s[3]}" -le "$ft" ] || ft=${s[3]}
    if [ "${s[4]}" -gt 0 ] && [ $((s[5] - s[4])) -gt "$GROWTH_MB" ] && [ $((2 * s[5])) -gt $((3 * s[4])) ]; then
      grew="${s[4]} MB halfway, ${s[5]} MB at the end"
    fi
  done
  local line="$t: $runs executions, $rate/s, cov $cov ft $ft"
  if [ "$status" -ne 0 ] || grep -qE 'property broken|runtime error|ERROR: libFuzzer' "$dir"/fuzz-*.log; then
    echo "$line: FOUND A FAULT"
    grep -h -E -A30 'ERROR|property broken|runtime error' "$dir"/fuzz-*.log | head -60
    return 1
  fi
  if [ -n "$grew" ]; then
    echo "$line: ITS MEMORY GREW ($grew)"
    return 1
  fi
  # The sanitizers see what the plain build ran past: every input kept.
  if ! "$ASAN/$t" -runs=0 -timeout=60 -rss_limit_mb=6144 -artifact_prefix="$PLAIN/findings/$t-asan-" \
    "$corpus" "fuzz/corpus/$t" >"$dir/replay.log" 2>&1; then
    echo "$line: THE SANITIZERS FOUND A FAULT in its corpus"
    grep -E -A30 'ERROR|property broken|runtime error' "$dir/replay.log" | head -60
    return 1
  fi
  echo "$line, $(sed -n 's/.*seed corpus: files: \([0-9]*\).*/\1/p' "$dir/replay.log") inputs replayed under ASan+UBSan: nothing found"
}
export -f fuzz_one log_stats
export PLAIN ASAN ROOT SECONDS_EACH RUNS WORKERS GROWTH_MB work

start=$SECONDS
printf '%s\n' "${targets[@]}" | xargs -P "$PARALLEL" -I{} bash -c 'fuzz_one {}'
echo "fuzz: ${#targets[@]} targets, ${RUNS:+$RUNS executions}${RUNS:-$SECONDS_EACH s} each, $((SECONDS - start)) s"
