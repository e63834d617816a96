#!/usr/bin/env bash
# The core's layers include one way (host/README.md): each folder of host/
# includes only itself and the folders before it in LAYERS, and the entries
# (src/) any of them. No source lies loose in host/, no folder of it is
# missing from the list, and nothing of the core includes standalone/, the
# host of the tests and tools.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

LAYERS=(base tokens quote text syntax boundary)

failed=0
# report LINES: shows what was found, if anything, and fails the check.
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
  [ ${#files[@]} -gt 0 ] || return 0
  report "$(grep -HnE "^#include \"($pattern)" "${files[@]}" || true)"
}

# Exactly the listed folders, and README.md beside them.
listed=" ${LAYERS[*]} "
for entry in host/*; do
  name=${entry#host/}
  if [ -d "$entry" ]; then
    [[ $listed == *" $name "* ]] || report "$entry/: a folder of host/ that is no layer of LAYERS"
  elif [ "$name" != README.md ]; then
    report "$entry: loose in host/, outside every layer"
  fi
done

core=()
for ((i = 0; i < ${#LAYERS[@]}; i++)); do
  mapfile -t files < <(find "host/${LAYERS[i]}" -type f)
  core+=("${files[@]}")
  later=("${LAYERS[@]:i+1}")
  pattern='src/|standalone/'
  for layer in "${later[@]}"; do pattern+="|host/$layer/"; done
  forbid "${files[@]}" -- "$pattern"
done
mapfile -t entries < <(find src -name '*.cpp' -o -name '*.hpp' -o -name '*.def')
forbid "${entries[@]}" -- 'standalone/'
core+=("${entries[@]}")

# Every batch of every user's build parses the standard headers the core
# includes: only these few (host/README.md, Containers).
report "$(grep -HnE '^#include <' "${core[@]}" |
  grep -vE '<(cstddef|cstdint|cstring|new|initializer_list|stddef\.h|stdint\.h)>' || true)"

if [ "$failed" -ne 0 ]; then
  echo "these go against the layers or the core's standard headers (host/README.md)" >&2
  exit 1
fi
echo "layers: host/ is ${LAYERS[*]}, every include goes one way, and the core includes only its few standard headers"
