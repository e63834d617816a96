#!/usr/bin/env bash
# The core makes no I/O calls and holds no writable globals, as built by
# CMake with g++ and with clang (no sanitizers: their runtimes add calls of
# their own), and as built by cargo for the plug-in, where an archive newer
# than every source is found.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

for cxx in g++ clang++; do
  dir=build-stage-symbols-$cxx
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=$cxx -DVIREO_WERROR=ON >/dev/null
  ninja -C "$dir" vireo_core
  echo "$cxx:"
  bash tools/check_core_symbols.sh "$dir/libvireo_core.a"
done

newest_source=$(find host src -name '*.cpp' -o -name '*.hpp' -o -name '*.def' | xargs ls -t | head -1)
checked=0
while IFS= read -r archive; do
  [ "$archive" -nt "$newest_source" ] || continue
  echo "cargo: $archive"
  bash tools/check_core_symbols.sh "$archive"
  checked=$((checked + 1))
done < <(find target tests/e2e/target examples -path '*/build/vireo_macros-*/out/libvireo_core.a' 2>/dev/null)
echo "cargo-built archives checked: $checked"
