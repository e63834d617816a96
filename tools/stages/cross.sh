#!/usr/bin/env bash
# The core beyond Linux x86-64, from this one machine:
#
#   mingw    Windows GNU (mingw-w64 g++, posix threads): the core, the unit,
#            thread and viewer tests and the viewer built; the tests run
#            under wine
#   aarch64  unsigned `char`: the unit tests run under qemu-user
#   s390x    big-endian, operator new aligned to 8: the same
#   i686     32-bit `size_t`: the unit tests, run here
#   msvc     every core source compiled by clang-cl in MSVC's dialect
#            (/std:c++20 /W4, warnings as errors), archived by llvm-lib
#   macos, freebsd
#            every core source checked by clang over libc++ for the target
#
# Targets without their system headers here use the stand-ins of
# tools/stages/cross/ (README.md there). Each target works in
# build-cross/NAME and logs to build-cross/NAME.log, printed if it fails;
# all run at once, sharing the machine's cores.
#
#   bash tools/stages/cross.sh                 # every target
#   bash tools/stages/cross.sh mingw s390x     # some
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
ROOT=$PWD
AREA=$ROOT/build-cross
TARGETS=(msvc macos freebsd mingw aarch64 s390x i686)

# The tools of each target and the Debian packages that bring them, as
# tools/packages.txt lists them (tools/setup.sh installs them).
declare -A TOOLS=(
  [mingw]="x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-gcc-posix /usr/lib/wine/wine64"
  [aarch64]="aarch64-linux-gnu-g++ aarch64-linux-gnu-gcc qemu-aarch64-static"
  [s390x]="s390x-linux-gnu-g++ s390x-linux-gnu-gcc qemu-s390x-static"
  [i686]="i686-linux-gnu-g++ i686-linux-gnu-gcc"
  [msvc]="clang-cl-14 llvm-lib-14"
  [macos]="clang++-14 /usr/lib/llvm-14/include/c++/v1/new"
  [freebsd]="clang++-14 /usr/lib/llvm-14/include/c++/v1/new"
)
declare -A PACKAGE=(
  [x86_64-w64-mingw32-g++-posix]=g++-mingw-w64-x86-64-posix
  [x86_64-w64-mingw32-gcc-posix]=g++-mingw-w64-x86-64-posix
  [/usr/lib/wine/wine64]=wine64
  [aarch64-linux-gnu-g++]=g++-aarch64-linux-gnu
  [aarch64-linux-gnu-gcc]=g++-aarch64-linux-gnu
  [s390x-linux-gnu-g++]=g++-s390x-linux-gnu
  [s390x-linux-gnu-gcc]=g++-s390x-linux-gnu
  [i686-linux-gnu-g++]=g++-i686-linux-gnu
  [i686-linux-gnu-gcc]=g++-i686-linux-gnu
  [qemu-aarch64-static]=qemu-user-static
  [qemu-s390x-static]=qemu-user-static
  [clang-cl-14]=clang-tools-14
  [llvm-lib-14]=llvm-14
  [clang++-14]=clang
  [/usr/lib/llvm-14/include/c++/v1/new]=libc++-14-dev
  [/usr/src/googletest/CMakeLists.txt]=googletest
)
GTEST_SOURCE=/usr/src/googletest

have() { [ -e "$1" ] || command -v "$1" >/dev/null; }

# Names what the chosen targets lack, and fails.
check_tools() {
  local tools=() tool missing=()
  for t in "$@"; do tools+=(${TOOLS[$t]}); done
  tools+=("$GTEST_SOURCE/CMakeLists.txt")
  for tool in "${tools[@]}"; do have "$tool" || missing+=("$tool (Debian: ${PACKAGE[$tool]})"); done
  [ ${#missing[@]} -eq 0 ] && return 0
  printf 'cross: not installed: %s\n' "${missing[@]}" >&2
  return 1
}

# The core's sources, as the plug-in's build finds them: host/ and src/
# (the standalone host is beside them).
core_sources() { find host src -name '*.cpp' | sort; }

# GoogleTest from Debian's sources and then the named targets of this
# project, with the compilers and platform of the CMake arguments, linked
# statically so that the emulators need no libraries of the target.
#   cmake_build DIR CMAKE_ARGS... -- TARGETS...
cmake_build() {
  local dir=$1 args=()
  shift
  while [ "$1" != "--" ]; do args+=("$1"); shift; done
  shift
  cmake -S "$GTEST_SOURCE" -B "$dir/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$dir/gtest" "${args[@]}" >/dev/null
  ninja -C "$dir/gtest-build" -j "$PER" install >/dev/null
  # -O1: quicker to build than the release flags, and the tests still see
  # the optimiser's view of the code.
  cmake -S "$ROOT" -B "$dir/build" -G Ninja -DVIREO_WERROR=ON -DVIREO_BATCH_BUILD=ON \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O1 -DCMAKE_EXE_LINKER_FLAGS=-static \
    -DGTest_DIR="$dir/gtest/lib/cmake/GTest" -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST "${args[@]}" >/dev/null
  ninja -C "$dir/build" -j "$PER" "$@"
}

# A test program in $PER shards at once, each of which must exit 0 and
# print GoogleTest's pass line and no failure: a program that dies leaves no
# pass line, whatever status its runner (wine) reports.
#   run_tests LOG FILTER COMMAND...
run_tests() {
  local log=$1 filter=$2 i status=0
  shift 2
  local pids=()
  for ((i = 0; i < PER; i++)); do
    GTEST_TOTAL_SHARDS=$PER GTEST_SHARD_INDEX=$i "$@" --gtest_brief=1 \
      --gtest_filter="$filter" >"$log.$i" 2>&1 &
    pids+=($!)
  done
  for ((i = 0; i < PER; i++)); do
    if ! wait "${pids[$i]}" || ! grep -q '^\[  PASSED  \]' "$log.$i" ||
      grep -q '^\[  FAILED  \]' "$log.$i"; then
      echo "shard $i of $*:"
      tail -n 40 "$log.$i"
      status=1
    fi
  done
  [ $status -eq 0 ] || return 1
  echo "$(basename "${@: -1}"): passed in $PER shards"
}

# The 10 MB body measures time and memory, which emulation distorts; the
# unit stage runs it.
EMULATED_TESTS='-Limits.TenMegabyteBody'

linux_target() {  # NAME TRIPLE PROCESSOR [RUNNER...]
  local triple=$2 processor=$3 dir=$AREA/$1
  shift 3
  cmake_build "$dir" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$processor" \
    -DCMAKE_CXX_COMPILER="$triple-g++" -DCMAKE_C_COMPILER="$triple-gcc" -- unit_tests
  run_tests "$dir/unit" "$EMULATED_TESTS" "$@" "$dir/build/unit_tests"
}

target_aarch64() { linux_target aarch64 aarch64-linux-gnu aarch64 qemu-aarch64-static; }
target_s390x() { linux_target s390x s390x-linux-gnu s390x qemu-s390x-static; }
target_i686() { linux_target i686 i686-linux-gnu i686; }

target_mingw() {
  local dir=$AREA/mingw
  cmake_build "$dir" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix \
    -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix -- \
    unit_tests thread_tests expand_tests process_child vireo-expand
  # A prefix of this run's own, outside the checkout: its drive Z: links to
  # /, which cargo's walk of the package would follow. No prompt for the
  # .NET and HTML runtimes, which no test uses.
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  WINEPREFIX=$(mktemp -d)
  trap 'rm -rf "$WINEPREFIX"' EXIT
  local wine=/usr/lib/wine/wine64 status=0
  "$wine" wineboot -i >/dev/null 2>&1
  run_tests "$dir/unit" "$EMULATED_TESTS" "$wine" "$dir/build/unit_tests.exe" &&
    run_tests "$dir/thread" "*" "$wine" "$dir/build/thread_tests.exe" &&
    run_tests "$dir/expand" "*" "$wine" "$dir/build/expand_tests.exe" || status=1
  # The prefix's server ends with its last program; it is not left behind.
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  return $status
}

target_msvc() {
  local dir=$AREA/msvc
  rm -rf "$dir" && mkdir -p "$dir/obj"
  # The floor the build states: VS 2019 16.11, compiler 19.29. Sources are
  # named relative, as clang-cl would read an absolute `/home/...` as an option.
  local flags="--target=x86_64-pc-windows-msvc -fms-compatibility-version=19.29 /nologo
    /std:c++20 /permissive- /EHsc /MD /O2 /utf-8 /W4 /WX /X /imsvc tools/stages/cross/msvc_include /I."
  core_sources | OBJ=$dir/obj FLAGS=$flags xargs -P "$PER" -I{} \
    sh -c 'clang-cl-14 $FLAGS /c "$1" "/Fo$OBJ/$(echo "$1" | tr / _).obj"' sh {}
  llvm-lib-14 /nologo "/out:$dir/vireo_core.lib" "$dir"/obj/*.obj
  echo "msvc: $(core_sources | wc -l) core sources compiled by clang-cl, archived in vireo_core.lib"
}

libcxx_syntax() {  # NAME TRIPLE
  core_sources | xargs -P "$PER" -n 4 clang++-14 -fsyntax-only --target="$2" -std=c++20 \
    -Wall -Wextra -Werror -nostdlibinc -isystem /usr/lib/llvm-14/include/c++/v1 \
    -isystem tools/stages/cross/libc_include -I.
  echo "$1: $(core_sources | wc -l) core sources checked over libc++ for $2"
}

target_macos() { libcxx_syntax macos x86_64-apple-macos11; }
target_freebsd() { libcxx_syntax freebsd x86_64-unknown-freebsd13; }

main() {
  local chosen=("$@") t
  [ ${#chosen[@]} -gt 0 ] || chosen=("${TARGETS[@]}")
  for t in "${chosen[@]}"; do
    declare -F "target_$t" >/dev/null || { echo "cross: unknown target $t (${TARGETS[*]})" >&2; return 2; }
  done
  check_tools "${chosen[@]}"
  mkdir -p "$AREA"
  # Each target's share of the cores, for its compiles and its test shards.
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  PER=$(((jobs + ${#chosen[@]} - 1) / ${#chosen[@]}))
  [ "$PER" -ge 2 ] || PER=2
  local pids=() start=$SECONDS
  for t in "${chosen[@]}"; do
    (
      begun=$SECONDS
      "target_$t"
      echo "$t: passed in $((SECONDS - begun)) s"
    ) >"$AREA/$t.log" 2>&1 &
    pids+=($!)
  done
  local failed=()
  for i in "${!chosen[@]}"; do
    t=${chosen[$i]}
    if wait "${pids[$i]}"; then
      tail -n 2 "$AREA/$t.log"
    else
      printf '\n---- %s failed; build-cross/%s.log ends:\n' "$t" "$t"
      tail -n 60 "$AREA/$t.log"
      failed+=("$t")
    fi
  done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "cross: failed: ${failed[*]}" >&2
    return 1
  fi
  echo "cross: ${chosen[*]} passed in $((SECONDS - start)) s"
}

main "$@"
