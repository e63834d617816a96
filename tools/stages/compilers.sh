#!/usr/bin/env bash
# The plug-in builds with the oldest supported compilers (g++ 11, clang 13;
# the e2e and adapter_clang stages build with g++ 12 and clang 14), and with
# clang over libc++, whose plug-in must link libc++ and expand the example.
# The same checkout built twice gives a byte-identical core archive.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
AREA=target/compilers

# The Debian package that provides each tool, as tools/packages.txt lists them.
declare -A PACKAGE=([g++-11]=g++-11 [clang++-13]=clang-13 [clang++-14]="clang-14 libc++-14-dev libc++abi-14-dev")
missing=()
for tool in g++-11 clang++-13 clang++-14; do
  command -v "$tool" >/dev/null || missing+=("$tool (Debian: ${PACKAGE[$tool]})")
done
if [ ${#missing[@]} -gt 0 ]; then
  printf 'compilers: not installed: %s\n' "${missing[@]}" >&2
  exit 1
fi

# NAME CXX [CXXFLAGS]: a build of the plug-in alone in its own target folder.
build() {
  CXX=$2 CXXFLAGS=${3:-} CARGO_TARGET_DIR=$AREA/$1 cargo build --offline --quiet
  echo "vireo_macros builds with $2 ${3:-}"
}
archive_of() { ls "$AREA/$1"/debug/build/vireo_macros-*/out/libvireo_core.a; }

build gcc11 g++-11
build gcc11-again g++-11
if ! cmp "$(archive_of gcc11)" "$(archive_of gcc11-again)"; then
  echo "compilers: two builds of the same checkout gave different core archives" >&2
  exit 1
fi
echo "the core archive is byte-identical when built twice"
build clang13 clang++-13

# The standalone host of the tests and tools compiles with g++ 11 too: it
# reaches the core's headers through the standard library's types, where
# g++ 11 is stricter than 12.
cmake -S . -B "$AREA/standalone-gcc11" -G Ninja -DCMAKE_CXX_COMPILER=g++-11 -DVIREO_WERROR=ON >/dev/null
log=$AREA/standalone-gcc11.log
ninja -C "$AREA/standalone-gcc11" vireo_standalone >"$log" || { cat "$log" >&2; exit 1; }
echo "the standalone host builds with g++-11"

# g++ alone is given the flags of its family: clang would warn of them.
flags_of() { cat "$AREA/$1"/debug/build/vireo_macros-*/out/obj/batch_0.cmd; }
if ! grep -q -- -fno-tree-loop-optimize <<<"$(flags_of gcc11)" ||
  grep -q -- -fno-tree-loop-optimize <<<"$(flags_of clang13)"; then
  printf 'compilers: family flags wrong:\n  g++ 11: %s\n  clang 13: %s\n' "$(flags_of gcc11)" "$(flags_of clang13)" >&2
  exit 1
fi
echo "g++ is told apart from clang and given its own flags"

# clang over libc++: the example is built and run with a plug-in that links
# libc++, not libstdc++. The core uses nothing of the C++ library itself
# beyond allocation and exceptions, so the linker may keep only libc++abi.
target=$AREA/libcxx
out=$(CXX=clang++-14 CXXFLAGS=-stdlib=libc++ CARGO_TARGET_DIR=$target \
  cargo run --offline --quiet --manifest-path examples/hello/Cargo.toml)
grep -qx 'hello from vireo' <<<"$out" || { printf 'example over libc++ printed:\n%s\n' "$out" >&2; exit 1; }
plugin=$(ls "$target"/debug/deps/libvireo_macros-*.so)
needed=$(readelf -d "$plugin" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
if ! grep -qxE 'libc\+\+(abi)?\.so\.1' <<<"$needed" || grep -q 'libstdc++' <<<"$needed"; then
  printf 'the libc++ plug-in needs:\n%s\n' "$needed" >&2
  exit 1
fi
echo "with libc++: the plug-in links libc++, not libstdc++, and the example runs"

# Bad input ends in one clear message, and never in a panic.
# NAME EXPECTED VAR=VALUE...
fails_clearly() {
  local name=$1 want=$2 out
  shift 2
  if out=$(env "$@" CARGO_TARGET_DIR=$AREA/bad cargo build --offline --quiet 2>&1); then
    echo "compilers: the build with $* succeeded" >&2
    return 1
  fi
  if [ "$(grep -c -- "$want" <<<"$out")" -ne 1 ] || grep -q 'panicked' <<<"$out"; then
    printf 'compilers: with %s the build said:\n%s\nwanted one line with: %s\n' "$*" "$out" "$want" >&2
    return 1
  fi
  echo "bad input, $name: one message"
}
fails_clearly "no compiler" 'cannot run `/nonexistent/c++`' CXX=/nonexistent/c++
fails_clearly "not a compiler" '`true -std=c++20 .*` cannot compile C++20' CXX=true
fails_clearly "failing flags" 'unrecognized command-line option.*-no-such-flag' CXXFLAGS=-no-such-flag CXX=g++-11

# An interrupted build leaves nothing that the next one takes as complete:
# resumed, it ends with the same archive as an uninterrupted build.
timeout -s INT 3 env CXX=g++-11 CARGO_TARGET_DIR=$AREA/interrupted cargo build --offline --quiet >/dev/null 2>&1 || true
build interrupted g++-11
cmp "$(archive_of gcc11)" "$(archive_of interrupted)"
echo "an interrupted build, resumed, gives the same archive"
