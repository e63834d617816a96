#!/usr/bin/env bash
# The unit tests under the sanitizers: address + undefined behaviour with
# g++ and with clang (leaks included, so the allocation-failure tests prove
# nothing is lost), and threads with clang (and g++, on request) on the tests
# that run expansions on many threads at once. The address build also runs
# the vireo-expand cases, bad input included.
#
#   bash tools/stages/sanitizers.sh              # asan-gcc asan-clang tsan-clang
#   bash tools/stages/sanitizers.sh tsan-gcc     # or SANITIZERS="..." for the default set
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# The thread sanitizer has nothing to find in single-threaded tests: it runs
# the ones that use threads. The 10 MB body measures time and memory, which
# the sanitizers distort; the plain build runs it.
THREAD_TESTS='Concurrency.*:*Thread*'
SANITIZED_TESTS='-Limits.TenMegabyteBody'

. tools/stages/sanitized_build.sh

run() {  # dir filter [binary]
  local start=$SECONDS binary=${3:-unit_tests}
  "$1/$binary" --gtest_brief=1 --gtest_filter="$2"
  echo "$1: $binary passed in $((SECONDS - start)) s"
}

config() {
  case $1 in
    asan-gcc)
      sanitized_build build-stage-asan-gcc g++ address,undefined "" -- unit_tests vireo-expand
      run build-stage-asan-gcc "$SANITIZED_TESTS"
      # The viewer reads whatever file it is given: its hostile inputs too.
      python3 tests/expand/run.py --tool build-stage-asan-gcc/vireo-expand ;;
    asan-clang)
      clang_asan_build unit_tests
      run "$CLANG_ASAN_DIR" "$SANITIZED_TESTS" ;;
    tsan-clang)
      sanitized_build build-stage-tsan-clang clang++ thread "" -- thread_tests
      run build-stage-tsan-clang "$THREAD_TESTS" thread_tests ;;
    tsan-gcc)
      sanitized_build build-stage-tsan-gcc g++ thread "" -- thread_tests
      run build-stage-tsan-gcc "$THREAD_TESTS" thread_tests ;;
    *) echo "unknown sanitizer build: $1" >&2; return 2 ;;
  esac
}

configs=("$@")
[ ${#configs[@]} -gt 0 ] || configs=(${SANITIZERS:-asan-gcc asan-clang tsan-clang})
for c in "${configs[@]}"; do
  start=$SECONDS
  config "$c"
  echo "$c: $((SECONDS - start)) s in all"
done
