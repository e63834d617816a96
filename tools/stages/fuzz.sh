#!/usr/bin/env bash
# Every fuzz target fuzzed in a plain build (clang, -O2, coverage hooks in
# the code under test only), each from its seed corpus in
# fuzz/corpus/<target>/, which is read and never changed; then the corpus it
# grew replayed under the address and undefined behaviour sanitizers. A
# target that keeps memory from one input to the next fails too: its corpus
# run many times over must not need more memory than run once.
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
# Growth that fails a target: this many MB more over the passes of about
# GROWTH_SECONDS than over one. The same inputs again take the same memory,
# so a target that frees what each input made grows by nothing.
GROWTH_MB=4
GROWTH_SECONDS=5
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

# "executions exec/s cov ft" of one libFuzzer log.
log_stats() {
  awk '
    /^#[0-9]+/ && / cov: / {
      for (i = 2; i < NF; i++) {
        if ($i == "cov:") cov = $(i + 1) + 0
        if ($i == "ft:") ft = $(i + 1) + 0
      }
    }
    /^stat::number_of_executed_units:/ { runs = $2 }
    /^stat::average_exec_per_sec:/ { rate = $2 }
    END { print runs + 0, rate + 0, cov + 0, ft + 0 }' "$1"
}

# The peak RSS in MB of a command, and its exit status. glibc's threshold
# for giving large blocks their own mapping moves as blocks are freed, which
# lets even the same inputs' peak creep by a few MB; here it stays put.
peak_rss() {
  MALLOC_MMAP_THRESHOLD_=65536 MALLOC_TRIM_THRESHOLD_=65536 python3 -c 'import resource, subprocess, sys
status = subprocess.run(sys.argv[1:], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).returncode
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024, status)' "$@"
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
  local runs=0 rate=0 cov=0 ft=0 log s
  for log in "$dir"/fuzz-*.log; do
    read -r -a s <<<"$(log_stats "$log")"
    runs=$((runs + s[0])) rate=$((rate + s[1]))
    [ "${s[2]}" -le "$cov" ] || cov=${s[2]}
    [ "${s[3]}" -le "$ft" ] || ft=${s[3]}
  done
  local line="$t: $runs executions, $rate/s, cov $cov ft $ft"
  if [ "$status" -ne 0 ] || grep -qE 'property broken|runtime error|ERROR: libFuzzer' "$dir"/fuzz-*.log; then
    echo "$line: FOUND A FAULT"
    grep -h -E -A30 'ERROR|property broken|runtime error' "$dir"/fuzz-*.log | head -60
    return 1
  fi
  local inputs=() once many passes
  mapfile -t inputs < <(find "$corpus" "fuzz/corpus/$t" -type f | sort | head -2000)
  passes=$((GROWTH_SECONDS * rate / WORKERS / ${#inputs[@]}))
  passes=$((passes < 2 ? 2 : passes > 100000 ? 100000 : passes))
  read -r -a once <<<"$(peak_rss "$PLAIN/$t" -runs=1 "${inputs[@]}")"
  read -r -a many <<<"$(peak_rss "$PLAIN/$t" -runs="$passes" "${inputs[@]}")"
  line+=", ${once[0]} MB over its corpus once, ${many[0]} MB $passes times"
  if [ "${once[1]}" -ne 0 ] || [ "${many[1]}" -ne 0 ] || [ $((many[0] - once[0])) -gt "$GROWTH_MB" ]; then
    echo "$line: ITS MEMORY GROWS from input to input (or a replay failed)"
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
export -f fuzz_one log_stats peak_rss
export PLAIN ASAN ROOT SECONDS_EACH RUNS WORKERS GROWTH_MB GROWTH_SECONDS work

start=$SECONDS
printf '%s\n' "${targets[@]}" | xargs -P "$PARALLEL" -I{} bash -c 'fuzz_one {}'
each=${RUNS:+$RUNS executions}
echo "fuzz: ${#targets[@]} targets, ${each:-$SECONDS_EACH s} each, $((SECONDS - start)) s"
