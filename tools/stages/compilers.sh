#!/usr/bin/env bash
# The plug-in builds with the oldest supported compilers (g++ 11, clang 13;
# the e2e and adapter_clang stages build with g++ 12 and clang 14), and with
# clang over libc++, whose plug-in must link libc++ and expand the example.
# The same checkout built twice gives a byte-identical core archive.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
AREA=target/compilers

# The Debian package that provides each tool, as .ci/run installs them.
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

# clang over libc++: the example is built and run with a plug-in that links
# libc++, not libstdc++.
target=$AREA/libcxx
out=$(CXX=clang++-14 CXXFLAGS=-stdlib=libc++ CARGO_TARGET_DIR=$target \
  cargo run --offline --quiet --manifest-path examples/hello/Cargo.toml)
grep -qx 'hello from vireo' <<<"$out" || { printf 'example over libc++ printed:\n%s\n' "$out" >&2; exit 1; }
plugin=$(ls "$target"/debug/deps/libvireo_macros-*.so)
needed=$(readelf -d "$plugin" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
if ! grep -qx 'libc++.so.1' <<<"$needed" || grep -q 'libstdc++' <<<"$needed"; then
  printf 'the libc++ plug-in needs:\n%s\n' "$needed" >&2
  exit 1
fi
echo "with libc++: the plug-in links libc++.so.1 and the example runs"
