#!/bin/sh
# rustc for the crate cases: `--print cfg` gives the cfg of a Linux host,
# the same on every machine that runs the tests; anything else (cargo asks
# `-vV`) goes to the real rustc, $REAL_RUSTC.
if [ "$*" = "--print cfg" ]; then
  printf '%s\n' debug_assertions 'panic="unwind"' 'target_arch="x86_64"' 'target_family="unix"' \
    'target_os="linux"' 'target_pointer_width="64"' unix
  exit 0
fi
exec "$REAL_RUSTC" "$@"
