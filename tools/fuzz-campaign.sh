#!/usr/bin/env bash
# The long fuzzing campaign: each entry target (the four entries, the two
# fixed-error ones, the two select helpers) to 10 M executions, one target
# after another on four worker processes, then its corpus replayed under
# ASan+UBSan and its memory checked for growth (tools/stages/fuzz.sh). The
# corpora stay in fuzz/corpus-work/<target>/ (not in git), so the next
# campaign goes on from them. See fuzz/README.md for what it costs.
#
#   bash tools/fuzz-campaign.sh                  # the eight entry targets
#   bash tools/fuzz-campaign.sh main_fuzzer      # or the ones named
#   FUZZ_RUNS=50000000 bash tools/fuzz-campaign.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

targets=(main_fuzzer main_rt_fuzzer test_fuzzer test_rt_fuzzer main_fail_fuzzer test_fail_fuzzer
  declare_output_enum_fuzzer clean_pattern_fuzzer)
[ $# -eq 0 ] || targets=("$@")
export FUZZ_RUNS=${FUZZ_RUNS:-10000000}
export FUZZ_WORKERS=${FUZZ_WORKERS:-4}
export FUZZ_JOBS=1
export FUZZ_CORPUS=${FUZZ_CORPUS:-$PWD/fuzz/corpus-work}
exec bash tools/stages/fuzz.sh "${targets[@]}"
