#!/usr/bin/env bash
# The package as users get it: `cargo package` builds it from its archive
# (the verify step), its file list holds only what the build needs, the
# README and the LICENSE, and the doctests pass inside the unpacked archive,
# where no file of the repository beside it is reachable.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

export CARGO_TARGET_DIR="$PWD/target/package-stage"
# Uncommitted work is packaged as it is, so that the stage checks the tree
# under test.
cargo package --offline --quiet --allow-dirty

# What may ship: cargo's own files, the page and licence, the build script
# and its modules, the macros with the adapter, and the core. The C++ of the standalone host
# is for tests and tools only.
listed=$(cargo package --list --offline --allow-dirty 2>/dev/null)
allowed='^(\.cargo_vcs_info\.json|Cargo\.(toml|toml\.orig|lock)|README\.md|LICENSE'
allowed+='|build\.rs|core_build/.+\.rs|src/.+\.(rs|cpp|hpp|h|def)|host/.+\.(cpp|hpp|h|def))$'
extra=$(grep -Ev "$allowed" <<<"$listed" || true)
if [ -n "$extra" ]; then
  printf 'the package ships files no build needs:\n%s\n' "$extra" >&2
  exit 1
fi
for needed in README.md LICENSE build.rs host/boundary/abi.h src/lib.rs src/abi.rs src/adapter.rs src/messages.def; do
  grep -qx "$needed" <<<"$listed" || {
    echo "the package lacks $needed" >&2
    exit 1
  }
done
echo "package: $(wc -l <<<"$listed") files, none extra"

# `rust-version` holds for the library calls of the adapter and build.rs:
# clippy knows when each became stable. (Language features and macros, such
# as offset_of!, it does not check.)
cargo clippy --offline --quiet -- -A clippy::all -D clippy::incompatible_msrv
msrv=$(sed -n 's/^rust-version = "\(.*\)"/\1/p' Cargo.toml)
echo "package: nothing newer than rust-version $msrv is called"

# The README is the crate's rustdoc front page as well: a bracketed word it
# means as text must not read as a broken link there.
RUSTDOCFLAGS="-D warnings" cargo doc --offline --quiet --no-deps
echo "package: the rustdoc builds without a warning"

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
tar -xzf "$CARGO_TARGET_DIR"/package/vireo_macros-*.crate -C "$unpacked"
(cd "$unpacked"/vireo_macros-* && cargo test --offline --quiet)
echo "package: the unpacked package's tests and doctests pass"
