#!/usr/bin/env bash
# The core's layers include one way (see host/README.md): base/, then the
# token model and error value in host/, then lex/, then syntax/, then the
# entries in src/. The standalone host is for tests and tools only.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

failed=0
# report LINES: shows the includes found, if any, and fails the check.
report() {
  if [ -n "$1" ]; then
    echo "$1"
    failed=1
  fi
}
# forbid FILES... -- PATTERN: no file of FILES includes a path matching PATTERN.
forbid() {
  local pattern=${*: -1}
  local files=("${@:1:$#-2}")
  report "$(grep -HnE "^#include \"($pattern)" "${files[@]}" || true)"
}

shopt -s nullglob
base=(host/base/*)
model=(host/*.h host/*.hpp host/*.cpp)
lex=(host/text/*)
syntax=(host/syntax/*)
entries=($(find src -name '*.cpp' -o -name '*.hpp' -o -name '*.def'))

forbid "${base[@]}" -- 'host/[^b]|host/b[^a]|src/'
forbid "${model[@]}" -- 'host/(lex|syntax|standalone)/|src/'
forbid "${lex[@]}" -- 'host/(syntax|standalone)/|src/'
forbid "${syntax[@]}" -- 'standalone/|src/'
forbid "${entries[@]}" -- 'standalone/'

# Every batch of every user's build parses the standard headers the core
# includes: only these few (host/README.md, Containers).
report "$(grep -HnE '^#include <' "${base[@]}" "${model[@]}" "${lex[@]}" "${syntax[@]}" "${entries[@]}" |
  grep -vE '<(cstddef|cstdint|cstring|new|initializer_list|stddef\.h|stdint\.h)>' || true)"

if [ "$failed" -ne 0 ]; then
  echo "these includes go against the layers or the core's standard headers (host/README.md)" >&2
  exit 1
fi
echo "layers: every include goes one way, and the core includes only its few standard headers"
