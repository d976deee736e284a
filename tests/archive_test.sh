#!/usr/bin/env bash
# The release archives as a host programmer meets them: each is unpacked on a
# clean prefix, its contents are checked, and a host is built against it and
# run.
#   tests/archive_test.sh linux BUILD      the .tar.gz (CMake package and
#                                          pkg-config) and the .deb files
#   tests/archive_test.sh windows BUILD    the .zip: a MinGW host and a
#                                          clang-cl host linked by lld-link,
#                                          both through the CMake package (the
#                                          first by the MinGW import library,
#                                          the second by Sonalith.lib), both
#                                          under Wine
# BUILD is the build tree whose `package` target made BUILD/archives. Ends with
# a line "archives: N passed, N failed".
set -euo pipefail
kind=$1
build=$(cd "$2" && pwd)
source=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^#define SONALITH_VERSION_STRING "\(.*\)"$/\1/p' "$source/include/sonalith.h")
work="$build/archive-test"
rm -rf "$work"
mkdir -p "$work"
example="$source/examples/tuning.xml"
passed=0
failed=0

check() { # check NAME COMMAND...: runs one check, counting it; its first failure ends it
  local name=$1 log="$work/check-$((passed + failed + 1)).log"
  shift
  # In the background, where a failing command still ends the subshell.
  ("$@") >"$log" 2>&1 &
  if wait $!; then
    passed=$((passed + 1))
    echo "ok: $name"
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
    sed 's/^/  /' "$log"
  fi
}

fail() {
  echo "$*" >&2
  exit 1
}

# same_files DIR EXPECTED...: DIR holds exactly the EXPECTED files (and links).
same_files() {
  local dir=$1
  shift
  local actual expected
  actual=$(cd "$dir" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
  [ "$actual" = "$expected" ] || fail "$(printf 'files in %s:\n%s\nexpected:\n%s' "$dir" "$actual" "$expected")"
}

# host_output TEXT: the output of examples/host.c on the example file.
host_output() {
  local text
  text=$(printf '%s' "$1" | tr -d '\r')
  case "$text" in
  "format version: 2.1"$'\n'"brand: Tarnwick"$'\n'"model: TW-410"$'\n'settings:*$'\n'tuning:$'\n'frequency=48000*) ;;
  *) fail "unexpected host output:"$'\n'"$text" ;;
  esac
}

# split_debug TOOLS BINARY: BINARY (an ELF or PE file; TOOLS is the prefix of
# binutils for it) carries no debug information of its own, and its debug link
# names BINARY.debug, which lies beside it, holds it, and has the CRC the link
# records (a debugger refuses a debug file of another build).
split_debug() {
  local tools=$1 binary=$2
  if "${tools}objdump" -h "$binary" | grep -q '\.debug_info'; then
    fail "$binary still holds debug information"
  fi
  "${tools}objdump" -h "$binary.debug" | grep -q '\.debug_info' ||
    fail "$binary.debug holds no debug information"
  "${tools}objcopy" --dump-section .gnu_debuglink="$work/debuglink" "$binary" "$work/discard" ||
    fail "$binary has no debug link"
  python3 - "$work/debuglink" "$binary.debug" <<'PYTHON'
import sys, zlib
link = open(sys.argv[1], "rb").read()
name = link[: link.index(b"\0")]
crc = int.from_bytes(link[-4:], "little")
expected = sys.argv[2].rsplit("/", 1)[-1].encode()
if name != expected:
    sys.exit(f"the debug link names {name!r}, not {expected!r}")
if zlib.crc32(open(sys.argv[2], "rb").read()) != crc:
    sys.exit(f"the debug link's CRC does not match {sys.argv[2]}")
PYTHON
}

package_step() { # package_step STEP PREFIX [cmake -D arguments...]
  local step=$1 prefix=$2
  shift 2
  cmake -DSTEP="$step" -DPREFIX="$prefix" -DWORK="$work/$step-work" -DSOURCE="$source" \
    -DGENERATOR="Unix Makefiles" -DVERSION="$version" -DLIBDIR=lib "$@" \
    -P "$source/tests/package_test.cmake"
}

linux_archive() {
  local archive="$build/archives/sonalith-$version-linux-$(uname -m).tar.gz"
  local top="$work/tgz/sonalith-$version-linux-$(uname -m)"
  mkdir -p "$work/tgz"
  tar -xzf "$archive" -C "$work/tgz"
  same_files "$top" bin/sonalith bin/sonalith.debug include/sonalith.h \
    lib/libsonalith.so lib/libsonalith.so.1 "lib/libsonalith.so.$version" \
    "lib/libsonalith.so.$version.debug" lib/cmake/Sonalith/SonalithConfig.cmake \
    lib/cmake/Sonalith/SonalithConfigVersion.cmake lib/cmake/Sonalith/SonalithTargets.cmake \
    lib/cmake/Sonalith/SonalithTargets-release.cmake lib/pkgconfig/sonalith.pc \
    share/doc/sonalith/README.md share/man/man1/sonalith.1
  split_debug "" "$top/bin/sonalith"
  split_debug "" "$top/lib/libsonalith.so.$version"
  [ "$("$top/bin/sonalith" --version)" = "sonalith $version" ] || fail "the tool's version"
}

# The .deb files: names, versions, dependencies and contents.
deb_control() {
  local deb="$build/archives/sonalith_${version}_$(dpkg --print-architecture).deb"
  local dbgsym="$build/archives/sonalith-dbgsym_${version}_$(dpkg --print-architecture).deb"
  [ "$(dpkg-deb -f "$deb" Package Version)" = "Package: sonalith"$'\n'"Version: $version" ] ||
    fail "control of $deb: $(dpkg-deb -f "$deb")"
  dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>= ' || fail "no computed Depends in $deb"
  [ "$(dpkg-deb -f "$dbgsym" Package Depends)" = \
    "Package: sonalith-dbgsym"$'\n'"Depends: sonalith (= $version)" ] ||
    fail "control of $dbgsym: $(dpkg-deb -f "$dbgsym")"
  mkdir -p "$work/deb" "$work/dbgsym"
  dpkg-deb -x "$deb" "$work/deb"
  dpkg-deb -x "$dbgsym" "$work/dbgsym"
  same_files "$work/deb/usr" bin/sonalith include/sonalith.h lib/libsonalith.so \
    lib/libsonalith.so.1 "lib/libsonalith.so.$version" lib/cmake/Sonalith/SonalithConfig.cmake \
    lib/cmake/Sonalith/SonalithConfigVersion.cmake lib/cmake/Sonalith/SonalithTargets.cmake \
    lib/cmake/Sonalith/SonalithTargets-release.cmake lib/pkgconfig/sonalith.pc \
    share/doc/sonalith/README.md share/man/man1/sonalith.1
  same_files "$work/dbgsym/usr" lib/debug/usr/bin/sonalith.debug \
    "lib/debug/usr/lib/libsonalith.so.$version.debug"
}

# `dpkg -i` of both packages, then a host built with nothing but -lsonalith, in
# a mount namespace of its own whose /usr, /etc and /var are overlays on
# scratch space: the install is real for dpkg, the compiler and the loader,
# and gone for everyone else, and afterwards.
deb_install() {
  local arch scratch status=0
  arch=$(dpkg --print-architecture)
  scratch=$(mktemp -d)
  cp "$source/examples/host.c" "$work/host.c"
  unshare --mount --propagation private bash -euo pipefail -c '
    scratch=$1
    mount -t tmpfs sonalith-archive-test "$scratch"
    for dir in usr etc var; do
      mkdir -p "$scratch/$dir-upper" "$scratch/$dir-work"
      mount -t overlay overlay \
        -o "lowerdir=/$dir,upperdir=$scratch/$dir-upper,workdir=$scratch/$dir-work" "/$dir"
    done
    dpkg -i "$2" "$3"
    dpkg-query -W -f "\${Package} \${Status}\n" sonalith sonalith-dbgsym
    cd "$4"
    cc host.c -lsonalith -o host
    ./host "$5" >host.out
    sonalith --version
    test -f /usr/lib/debug/usr/bin/sonalith.debug
    dpkg --purge sonalith-dbgsym sonalith
    test ! -e /usr/include/sonalith.h
  ' deb-install "$scratch" "$build/archives/sonalith_${version}_$arch.deb" \
    "$build/archives/sonalith-dbgsym_${version}_$arch.deb" "$work" "$example" \
    >"$work/deb-install.out" 2>&1 || status=$?
  rmdir "$scratch"
  cat "$work/deb-install.out"
  [ "$status" -eq 0 ] || fail "the install in its own namespace failed"
  grep -q "^sonalith install ok installed$" "$work/deb-install.out" || fail "sonalith not installed"
  grep -q "^sonalith $version$" "$work/deb-install.out" || fail "the installed tool's version"
  host_output "$(cat "$work/host.out")"
  [ ! -e /usr/include/sonalith.h ] || fail "the install is seen outside its namespace"
}

windows_archive() {
  local archive="$build/archives/sonalith-$version-windows-x64.zip"
  local top="$work/zip/sonalith-$version-windows-x64"
  mkdir -p "$work/zip"
  (cd "$work/zip" && cmake -E tar xf "$archive")
  same_files "$top" bin/Sonalith.dll bin/Sonalith.dll.debug bin/sonalith.exe \
    bin/sonalith.exe.debug include/sonalith.h lib/Sonalith.lib lib/libSonalith.dll.a \
    lib/Sonalith.def lib/cmake/Sonalith/SonalithConfig.cmake \
    lib/cmake/Sonalith/SonalithConfigVersion.cmake lib/cmake/Sonalith/SonalithTargets.cmake \
    lib/cmake/Sonalith/SonalithTargets-release.cmake lib/pkgconfig/sonalith.pc \
    share/doc/sonalith/README.md share/man/man1/sonalith.1
  split_debug x86_64-w64-mingw32- "$top/bin/Sonalith.dll"
  split_debug x86_64-w64-mingw32- "$top/bin/sonalith.exe"
  # Sonalith.lib in the Microsoft toolchain's short import format: one member
  # per export and the descriptors, each named after the DLL, none after a file
  # of the build.
  local members
  members=$(llvm-ar-14 t "$top/lib/Sonalith.lib" | sort -u)
  [ "$members" = "Sonalith.dll" ] || fail "members of Sonalith.lib: $members"
  if grep -q "$build" "$top/lib/Sonalith.lib" "$top/lib/libSonalith.dll.a"; then
    fail "an import library holds the build's path"
  fi
}

wine_run() { # wine_run PROGRAM ARGUMENTS...
  "$wine" "$@"
}

# A host without a C runtime built with clang-cl and lld-link, the Microsoft
# toolchain's conventions, by the archive's CMake package: it links
# Sonalith.lib, and runs under Wine beside the DLL.
msvc_host() {
  local top=$1 dir="$work/msvc"
  mkdir -p "$dir"
  llvm-dlltool-14 -m i386:x86-64 -d "$source/tests/windows/msvc_kernel32.def" -l "$dir/kernel32.lib"
  cmake -S "$source/tests/msvc_package" -B "$dir/build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$source/tests/msvc_package/clang-cl.cmake" \
    -DSonalith_DIR="$top/lib/cmake/Sonalith" -DHOST_SOURCE="$source/tests/windows/msvc_link_test.c" \
    -DKERNEL32="$dir/kernel32.lib"
  cmake --build "$dir/build"
  [ "$(cat "$dir/build/linked_library.txt")" = "$top/lib/Sonalith.lib" ] ||
    fail "the CMake package gave $(cat "$dir/build/linked_library.txt"), not Sonalith.lib"
  cp "$top/bin/Sonalith.dll" "$dir/build/"
  (cd "$dir/build" && wine_run "$dir/build/msvc_host.exe")
}

case "$kind" in
linux)
  check "tar.gz contents, stripped binaries and their debug files" linux_archive
  top="$work/tgz/sonalith-$version-linux-$(uname -m)"
  if [ -d "$top" ]; then
    check "tar.gz: a host by the CMake package" package_step find_package "$top" -DC_COMPILER=cc
    check "tar.gz: a host by pkg-config" package_step pkg_config "$top" -DC_COMPILER=cc
  fi
  check ".deb control files and contents" deb_control
  if unshare --mount --propagation private true 2>/dev/null; then
    check ".deb: dpkg -i, then a host built with -lsonalith alone" deb_install
  else
    echo "skipped: .deb install (no mount namespace can be made here; needs root)"
  fi
  ;;
windows)
  wine=$(dpkg -L wine64 | grep '/wine64$' | head -n 1)
  export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8
  wine_prefix=$WINEPREFIX
  [ -d "$wine_prefix" ] || wine_run wineboot --init >/dev/null 2>&1
  check "zip contents, stripped binaries, their debug files and Sonalith.lib" windows_archive
  top="$work/zip/sonalith-$version-windows-x64"
  if [ -d "$top" ]; then
    check "zip: a MinGW host by the CMake package and import library, under Wine" \
      package_step find_package "$top" -DTOOLCHAIN="$source/cmake/mingw-w64-x86_64.cmake" \
      -DEMULATOR="$wine"
    check "zip: a clang-cl host by the CMake package, linked by lld-link against Sonalith.lib, under Wine" \
      msvc_host "$top"
  fi
  "$(dirname "$wine")/wineserver" -w || true
  ;;
*)
  fail "usage: tests/archive_test.sh linux|windows BUILD"
  ;;
esac
echo "archives: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
