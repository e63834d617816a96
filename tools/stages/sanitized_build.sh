# Sourced by the sanitizer and fuzz stages: configures and builds one
# sanitized tree. -O1 with line tables keeps builds quick on a 2-core CI
# machine while reports still name file and line.
#
#   sanitized_build DIR COMPILER SANITIZERS [EXTRA_CXX_FLAGS [CMAKE_ARGS...]] -- TARGETS...

# The clang address + undefined build serves the fuzz targets (which replay
# their corpora in it) as well as the unit tests: one build instead of two.
# With the fuzz targets on, the code they test carries coverage hooks, which
# the sanitizers' runtime answers in the unit tests.
CLANG_ASAN_DIR=build-stage-asan-clang

sanitized_build() {
  local dir=$1 cxx=$2 sanitizers=$3 extra=${4:-}
  shift 4
  local cmake_args=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do cmake_args+=("$1"); shift; done
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$cxx" -DVIREO_WERROR=ON \
    -DVIREO_SANITIZE="$sanitizers" -DVIREO_BATCH_BUILD=ON -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -g1 $extra" \
    "${cmake_args[@]}" >/dev/null
  ninja -C "$dir" "$@"
}

clang_asan_build() {  # TARGETS...
  sanitized_build "$CLANG_ASAN_DIR" clang++ address,undefined "" -DVIREO_FUZZ=ON -- "$@"
}
