#!/usr/bin/env bash
# Makes the two small Windows programs the version tests read, a 64-bit
# (PE32+) and a 32-bit (PE32) one, each with the version resource of
# versioned.rc. Run by hand; the results are committed, so the tests need no
# cross compiler.
# Needs: mingw-w64 (x86_64- and i686-w64-mingw32-gcc and -windres).
set -euo pipefail
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in x86_64:versioned64.exe i686:versioned32.exe; do
  arch="${target%%:*}"
  out="${target#*:}"
  "$arch-w64-mingw32-windres" versioned.rc -O coff -o "$work/$arch.res.o"
  # i686 prefixes C symbols with an underscore.
  entry=start
  [[ $arch == i686 ]] && entry=_start
  "$arch-w64-mingw32-gcc" -Os -s -nostdlib -Wl,--entry="$entry" -Wl,--subsystem,windows \
    -o "$out" tiny.c "$work/$arch.res.o"
done
ls -l versioned64.exe versioned32.exe
