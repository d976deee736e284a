#!/usr/bin/env bash
# The release archives as the README makes them, with one command each:
# `cmake --workflow --preset release` (the .tar.gz and the .deb files, in
# build/release) and `--preset release-windows` (the .zip, in
# build/release-windows), each a build of its own without the tests, and the
# NuGet package from both (scripts/make-nupkg.sh, in build/nuget); then
# tests/archive_test.sh unpacks each and builds hosts on it.
set -euo pipefail
cd "$SONALITH_ROOT"
missing=()
command -v dpkg-shlibdeps >/dev/null || missing+=(dpkg-dev)
command -v file >/dev/null || missing+=(file)
command -v ninja >/dev/null || missing+=(ninja-build)
if [ "${#missing[@]}" -gt 0 ]; then
  echo "skipped: ${missing[*]} not installed (apt-get install ${missing[*]})"
  exit 0
fi
# The workflow's build runs as many jobs as Ninja picks for the machine.
workflow() {
  local start=$SECONDS
  rm -rf "build/$1/archives"
  cmake --workflow --preset "$1" >"build/$1.log" 2>&1 || {
    cat "build/$1.log"
    return 1
  }
  echo "cmake --workflow --preset $1: $((SECONDS - start)) s"
}
mkdir -p build
status=0
workflow release
./tests/archive_test.sh linux build/release || status=1

wine=$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1 || true)
if command -v x86_64-w64-mingw32-g++ >/dev/null && [ -n "$wine" ] &&
  command -v lld-link-14 >/dev/null && command -v llvm-dlltool-14 >/dev/null &&
  command -v clang++-14 >/dev/null && command -v llvm-pdbutil-14 >/dev/null; then
  workflow release-windows
  ./tests/archive_test.sh windows build/release-windows </dev/null || status=1
  # The NuGet package, from both release trees.
  if command -v mcs >/dev/null && command -v mono >/dev/null && command -v nuget >/dev/null &&
    [ -f /usr/lib/mono/4.5/Facades/netstandard.dll ]; then
    ./scripts/make-nupkg.sh build/release build/release-windows build/nuget
    ./tests/archive_test.sh nuget build/nuget </dev/null || status=1
  else
    echo "NuGet package skipped: needs mono-mcs, mono-runtime, mono-devel and nuget"
  fi
else
  echo "Windows archive skipped: needs g++-mingw-w64-x86-64, wine64, clang-14, lld-14 and llvm-14"
fi
exit "$status"
