#!/usr/bin/env bash
# Sets up what the test command needs: the Debian packages of
# tools/packages.txt, a Rust toolchain with rustfmt and clippy. Run as root,
# it installs the missing packages with apt-get; otherwise it names them and
# fails. tools/test-all.sh runs it before its stages.
#
#   bash tools/setup.sh           # check, and install what is missing
#   sudo bash tools/setup.sh      # the same with the rights to install
#
# Sourced, it defines `setup` and leaves the toolchain on PATH.

SETUP_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The package names of tools/packages.txt, comments and blank lines left out.
setup_packages() {
  sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' "$SETUP_ROOT/tools/packages.txt"
}

# Those of the packages that dpkg does not list as installed.
setup_missing_packages() {
  local package
  for package in $(setup_packages); do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -qx 'install ok installed' ||
      echo "$package"
  done
}

setup_debian() {
  if ! command -v dpkg-query >/dev/null; then
    echo "setup: not a Debian system; the tests need the equivalents of:" $(setup_packages) >&2
    return 0
  fi
  local missing
  missing=$(setup_missing_packages)
  [ -n "$missing" ] || return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "setup: installing" $missing
    # Waits for another apt-get holding the lock instead of failing at once.
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 update -qq &&
      DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -qq \
        --no-install-recommends $missing >/dev/null
    missing=$(setup_missing_packages)
    [ -n "$missing" ] || return 0
    echo "setup: apt-get did not install:" $missing >&2
  else
    echo "setup: missing Debian packages:" $missing >&2
    echo "setup: install them with \`sudo apt-get install" $missing"\`, or run \`sudo bash tools/setup.sh\`" >&2
  fi
  return 1
}

setup_rust() {
  # rustup's installer puts the toolchain in the user's cargo home.
  if ! command -v cargo >/dev/null && [ -f "$HOME/.cargo/env" ]; then
    . "$HOME/.cargo/env"
  fi
  if ! command -v cargo >/dev/null; then
    echo "setup: no Rust toolchain (cargo) on PATH: install one with rustup" >&2
    return 1
  fi
  # The viewer's output is formatted by rustfmt and checked with clippy; a
  # minimal rustup profile has neither.
  local missing=()
  rustfmt --version >/dev/null 2>&1 || missing+=(rustfmt)
  cargo clippy --version >/dev/null 2>&1 || missing+=(clippy)
  [ ${#missing[@]} -gt 0 ] || return 0
  if command -v rustup >/dev/null && rustup component add "${missing[@]}" >/dev/null 2>&1; then
    return 0
  fi
  echo "setup: the Rust toolchain lacks ${missing[*]}: \`rustup component add ${missing[*]}\`" >&2
  return 1
}

# Both checks, so that one run names everything that is missing.
setup() {
  local status=0
  setup_debian || status=1
  setup_rust || status=1
  return $status
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  setup
  echo "setup: everything the tests need is installed"
fi
