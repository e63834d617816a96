#!/usr/bin/env bash
# Rewrites the token dumps the unit tests compare with (tests/unit/dumps/)
# from what the core emits now, for a deliberate change of its output; review
# the difference with `git diff tests/unit/dumps` before committing it.
# The expansion cases of vireo-expand have their own: tests/expand/run.py --regen.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
cmake -S . -B build-test-gcc -G Ninja -DCMAKE_CXX_COMPILER=g++ >/dev/null
ninja -C build-test-gcc unit_tests
# Every test runs; those that compare with a dump write it instead.
VIREO_UPDATE_DUMPS=1 build-test-gcc/unit_tests --gtest_brief=1 >/dev/null || true
git status --short tests/unit/dumps
