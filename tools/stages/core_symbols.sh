#!/usr/bin/env bash
# The core makes no I/O calls and holds no writable globals: checked on the
# g++ archive of the unit stage and on the archives cargo built for the
# plug-in (g++ for the end-to-end cases, clang for the adapter_clang stage),
# where one newer than every source is found. No sanitizer builds: their
# runtimes add calls of their own.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

if [ ! -f build-test-gcc/libvireo_core.a ]; then
  cmake -S . -B build-test-gcc -G Ninja -DCMAKE_CXX_COMPILER=g++ -DVIREO_WERROR=ON -DVIREO_BATCH_BUILD=ON >/dev/null
  ninja -C build-test-gcc vireo_core
fi
echo "cmake, g++:"
bash tools/check_core_symbols.sh build-test-gcc/libvireo_core.a

newest_source=$(find host src -name '*.cpp' -o -name '*.hpp' -o -name '*.def' | xargs ls -t | head -1)
checked=0
while IFS= read -r archive; do
  [ "$archive" -nt "$newest_source" ] || continue
  echo "cargo: $archive"
  bash tools/check_core_symbols.sh "$archive"
  checked=$((checked + 1))
done < <(find target tests/e2e/target examples -path '*/build/vireo_macros-*/out/libvireo_core.a' 2>/dev/null)
echo "cargo-built archives checked: $checked"
if [ "$checked" -eq 0 ]; then
  echo "no cargo-built archive to check: run the adapter_clang and e2e stages first" >&2
  exit 1
fi
