#!/usr/bin/env bash
# Sonalith.dll, cross-compiled with MinGW-w64, and its test suite under Wine.
set -euo pipefail
cd "$SONALITH_ROOT"
missing=()
command -v x86_64-w64-mingw32-g++ >/dev/null || missing+=(g++-mingw-w64-x86-64)
# Debian's wine64 keeps its loader in Wine's library folder, off PATH.
wine=$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1 || true)
[ -n "$wine" ] && [ -x "$wine" ] || missing+=(wine64)
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Windows suite skipped: ${missing[*]} not installed." \
       "Install with: apt-get install g++-mingw-w64-x86-64 wine64"
  exit 0
fi
./scripts/configure.sh mingw >/dev/null
cmake --build --preset mingw -j "$SONALITH_JOBS"
# No terminal and no display needed: the tests run in a Wine prefix of their own
# under build/mingw, made by ctest's first test.
ctest --preset mingw -j "$SONALITH_JOBS" </dev/null
