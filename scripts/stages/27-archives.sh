#!/usr/bin/env bash
# The release archives: cpack makes them from the build trees of the Linux and
# Windows stages (the .tar.gz and .deb files from build/default, the .zip from
# build/mingw), and tests/archive_test.sh unpacks each and builds hosts on it.
set -euo pipefail
cd "$SONALITH_ROOT"
missing=()
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v file >/dev/null || missing+=(file)
if [ "${#missing[@]}" -gt 0 ]; then
  echo "skipped: ${missing[*]} not installed (apt-get install ${missing[*]})"
  exit 0
fi
./scripts/configure.sh default >/dev/null
cmake --build --preset default -j "$SONALITH_JOBS" --target package >/dev/null
status=0
./tests/archive_test.sh linux build/default || status=1

wine=$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1 || true)
if command -v x86_64-w64-mingw32-g++ >/dev/null && [ -n "$wine" ] &&
  command -v lld-link-14 >/dev/null && command -v llvm-dlltool-14 >/dev/null &&
  command -v clang++-14 >/dev/null && command -v llvm-pdbutil-14 >/dev/null; then
  ./scripts/configure.sh mingw >/dev/null
  cmake --build --preset mingw -j "$SONALITH_JOBS" --target package >/dev/null
  ./tests/archive_test.sh windows build/mingw </dev/null || status=1
else
  echo "Windows archive skipped: needs g++-mingw-w64-x86-64, wine64, clang-14, lld-14 and llvm-14"
fi
exit "$status"
