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
#   tests/archive_test.sh nuget DIR        DIR/Sonalith.VERSION.nupkg
#                                          (scripts/make-nupkg.sh): installed
#                                          by nuget, C# hosts on Mono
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
  # The builder's folders are mapped out of the debug information.
  "${tools}objcopy" --decompress-debug-sections "$binary.debug" "$work/plain.debug"
  if grep -q -F "$source" "$work/plain.debug" "$binary"; then
    fail "$binary or its debug file holds the build's path $source"
  fi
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

# What every archive and the -dev package hold besides the binaries: the
# README, the files it names, the .NET binding.
shared_files=(share/doc/sonalith/README.md share/doc/sonalith/examples/host.c
  share/doc/sonalith/examples/tuning.xml share/doc/sonalith/examples/draft.xml
  share/doc/sonalith/examples/draft-revised.xml share/sonalith/dotnet/Sonalith.cs)
cmake_files=(lib/cmake/Sonalith/SonalithConfig.cmake lib/cmake/Sonalith/SonalithConfigVersion.cmake
  lib/cmake/Sonalith/SonalithTargets.cmake lib/cmake/Sonalith/SonalithTargets-release.cmake)

# listed_once NAMES...: no entry of an archive's listing comes twice.
listed_once() {
  local repeated
  repeated=$(printf '%s\n' "$@" | LC_ALL=C sort | uniq -d)
  [ -z "$repeated" ] || fail "listed more than once: $repeated"
}

# readme_links TOP: each relative link of the installed README finds its file
# in the tree, and the header's link is one of them.
readme_links() {
  local doc="$1/share/doc/sonalith" target count=0
  while IFS= read -r target; do
    target=${target%%#*}
    [ -e "$doc/$target" ] || fail "the installed README links $target, which is not there"
    count=$((count + 1))
  done < <(grep -o '\]([^)]*)' "$doc/README.md" | sed 's/^](//; s/)$//' | grep -v '^[a-z]*:' | grep -v '^#')
  grep -q '](../../../include/sonalith.h)' "$doc/README.md" || fail "no link to the header"
  echo "$count links of the installed README found"
}

# wheel_contents WHEEL LIBRARY TAG: the wheel holds the package, LIBRARY
# beside it, and its metadata, tagged py3-none-TAG and not pure.
wheel_contents() {
  python3 - "$@" <<'PYTHON'
import sys, zipfile
wheel, library, tag = sys.argv[1:]
archive = zipfile.ZipFile(wheel)
names = sorted(archive.namelist())
info = [name for name in names if name.endswith(".dist-info/WHEEL")]
expected = sorted(["sonalith/__init__.py", "sonalith/_native.py", "sonalith/py.typed",
                   f"sonalith/{library}"] + [info[0][: -len("WHEEL")] + part
                                             for part in ("METADATA", "WHEEL", "RECORD")])
if names != expected:
    sys.exit(f"{wheel} holds {names}")
text = archive.read(info[0]).decode()
if f"Tag: py3-none-{tag}\n" not in text or "Root-Is-Purelib: false\n" not in text:
    sys.exit(f"{wheel}'s WHEEL: {text}")
PYTHON
}

linux_wheel() { # the wheel's tag, read back from what its library needs (objdump)
  local wheel=$1 tag glibc needed
  tag=$(basename "$wheel" .whl)
  tag=${tag#sonalith-$version-py3-none-}
  [[ $tag =~ ^manylinux_2_([0-9]+)_$(uname -m)$ ]] || fail "the wheel's tag: $tag"
  glibc=${BASH_REMATCH[1]}
  wheel_contents "$wheel" libsonalith.so.1 "$tag"
  mkdir -p "$work/wheel"
  (cd "$work/wheel" && python3 -m zipfile -e "$wheel" .)
  cmp "$work/wheel/sonalith/libsonalith.so.1" "$top/lib/libsonalith.so.$version" ||
    fail "the wheel's library is not the archive's"
  needed=$(objdump -T "$work/wheel/sonalith/libsonalith.so.1" | grep -o '(GLIBC_2\.[0-9]*)' |
    sed 's/(GLIBC_2\.//; s/)//' | sort -n | tail -n 1)
  [ "$needed" -le "$glibc" ] || fail "the library needs glibc 2.$needed, the tag says 2.$glibc"
  echo "wheel $tag: the library needs glibc 2.$needed"
}

# runtime_floor BINARY NAME: the newest GLIBC and GLIBCXX versions BINARY
# needs (objdump -T) are those the README states for NAME.
runtime_floor() {
  local binary=$1 name=$2 glibc glibcxx stated
  glibc=$(objdump -T "$binary" | grep -o '(GLIBC_[0-9.]*)' | tr -d '()' | sed 's/GLIBC_//' |
    sort -V | tail -n 1)
  glibcxx=$(objdump -T "$binary" | grep -o '(GLIBCXX_[0-9.]*)' | tr -d '()' | sed 's/GLIBCXX_//' |
    sort -V | tail -n 1)
  stated=$(tr '\n' ' ' <"$source/README.md" | grep -o "$name\` *needs GLIBC [0-9.]* and GLIBCXX [0-9.]*[0-9]" |
    head -n 1)
  [ "$stated" = "$name\` needs GLIBC $glibc and GLIBCXX $glibcxx" ] ||
    fail "$binary needs GLIBC $glibc and GLIBCXX $glibcxx; the README says: ${stated:-nothing}"
  echo "$name: GLIBC $glibc, GLIBCXX $glibcxx, as the README says"
}

linux_archive() {
  local archive="$build/archives/sonalith-$version-linux-$(uname -m).tar.gz"
  local top="$work/tgz/sonalith-$version-linux-$(uname -m)"
  mkdir -p "$work/tgz"
  tar -xzf "$archive" -C "$work/tgz"
  mapfile -t listing < <(tar -tzf "$archive")
  listed_once "${listing[@]}"
  same_files "$top" bin/sonalith bin/sonalith.debug include/sonalith.h \
    lib/libsonalith.so lib/libsonalith.so.1 "lib/libsonalith.so.$version" \
    "lib/libsonalith.so.$version.debug" "${cmake_files[@]}" lib/pkgconfig/sonalith.pc \
    "${shared_files[@]}" "share/sonalith/python/$(basename "$top"/share/sonalith/python/*.whl)" \
    share/man/man1/sonalith.1
  readme_links "$top"
  runtime_floor "$top/lib/libsonalith.so.$version" 'libsonalith.so.1'
  runtime_floor "$top/bin/sonalith" sonalith
  linux_wheel "$(echo "$top"/share/sonalith/python/sonalith-"$version"-py3-none-*.whl)"
  split_debug "" "$top/bin/sonalith"
  split_debug "" "$top/lib/libsonalith.so.$version"
  [ "$("$top/bin/sonalith" --version)" = "sonalith $version" ] || fail "the tool's version"
}

# The .deb files, split as Debian splits a library: names, versions, control
# fields, dependencies, the shlibs file and contents.
debs=(libsonalith1 libsonalith-dev sonalith libsonalith1-dbgsym sonalith-dbgsym)
deb_file() { echo "$build/archives/$1_${version}_$(dpkg --print-architecture).deb"; }

deb_control() {
  local name deb field
  for name in "${debs[@]}"; do
    deb=$(deb_file "$name")
    [ "$(dpkg-deb -f "$deb" Package Version)" = "Package: $name"$'\n'"Version: $version" ] ||
      fail "control of $deb: $(dpkg-deb -f "$deb")"
    for field in Architecture Maintainer Section Priority Source Installed-Size Description; do
      [ -n "$(dpkg-deb -f "$deb" "$field")" ] || fail "$name has no $field"
    done
    dpkg-deb -f "$deb" Maintainer | grep -Eq '^[^<]+ <[^@> ]+@[^> ]+>$' ||
      fail "$name: Maintainer without an address: $(dpkg-deb -f "$deb" Maintainer)"
    mkdir -p "$work/deb/$name"
    dpkg-deb -x "$deb" "$work/deb/$name"
  done
  # Every package but the debug ones has a long description besides its synopsis.
  for name in libsonalith1 libsonalith-dev sonalith; do
    [ "$(dpkg-deb -f "$(deb_file "$name")" Description | wc -l)" -ge 3 ] ||
      fail "$name has no long description"
  done
  dpkg-deb -f "$(deb_file libsonalith1)" Depends | grep -q 'libc6 (>= ' ||
    fail "no computed Depends in libsonalith1"
  [ "$(dpkg-deb -f "$(deb_file libsonalith-dev)" Depends)" = "libsonalith1 (= $version)" ] ||
    fail "libsonalith-dev depends on $(dpkg-deb -f "$(deb_file libsonalith-dev)" Depends)"
  dpkg-deb -f "$(deb_file sonalith)" Depends | grep -q "^libsonalith1 (>= $version), libc6 (>= " ||
    fail "sonalith depends on $(dpkg-deb -f "$(deb_file sonalith)" Depends)"
  [ "$(dpkg-deb -f "$(deb_file sonalith-dbgsym)" Depends)" = "sonalith (= $version)" ] ||
    fail "sonalith-dbgsym's Depends"
  [ "$(dpkg-deb -f "$(deb_file libsonalith1-dbgsym)" Depends)" = "libsonalith1 (= $version)" ] ||
    fail "libsonalith1-dbgsym's Depends"
  # A host's package built on this one may take any later 1.x.
  dpkg-deb -e "$(deb_file libsonalith1)" "$work/deb/libsonalith1-control"
  [ "$(cat "$work/deb/libsonalith1-control/shlibs")" = "libsonalith 1 libsonalith1 (>= $version)" ] ||
    fail "shlibs: $(cat "$work/deb/libsonalith1-control/shlibs")"
  same_files "$work/deb/libsonalith1/usr" lib/libsonalith.so.1 "lib/libsonalith.so.$version"
  same_files "$work/deb/libsonalith-dev/usr" include/sonalith.h lib/libsonalith.so \
    "${cmake_files[@]}" lib/pkgconfig/sonalith.pc "${shared_files[@]}"
  same_files "$work/deb/sonalith/usr" bin/sonalith share/man/man1/sonalith.1
  same_files "$work/deb/libsonalith1-dbgsym/usr" "lib/debug/usr/lib/libsonalith.so.$version.debug"
  same_files "$work/deb/sonalith-dbgsym/usr" lib/debug/usr/bin/sonalith.debug
  grep -q '^prefix=/usr$' "$work/deb/libsonalith-dev/usr/lib/pkgconfig/sonalith.pc" ||
    fail "the -dev package's sonalith.pc: $(cat "$work/deb/libsonalith-dev/usr/lib/pkgconfig/sonalith.pc")"
  readme_links "$work/deb/libsonalith-dev/usr"
}

# `dpkg -i` of each package in turn, the runtime alone first, in a mount
# namespace of its own whose /usr, /etc and /var are overlays on scratch space:
# the install is real for dpkg, the compiler and the loader, and gone for
# everyone else, and afterwards. With the -dev package a host is built by
# pkg-config's flags (which must hold no "..") and by the CMake package, and
# dpkg-shlibdeps, as a host's package is made, gives it a dependency on
# libsonalith1 of this version or later.
deb_install() {
  local scratch status=0 name packages=()
  scratch=$(mktemp -d)
  for name in "${debs[@]}"; do
    packages+=("$(deb_file "$name")")
  done
  mkdir -p "$work/deb-host/debian"
  cp "$source/examples/host.c" "$work/deb-host/host.c"
  cp "$source/tests/package/CMakeLists.txt" "$work/deb-host/CMakeLists.txt"
  cp "$source/tests/version_test.c" "$work/deb-host/version_test.c"
  printf 'Source: host\n\nPackage: host\nArchitecture: any\n' >"$work/deb-host/debian/control"
  unshare --mount --propagation private bash -euo pipefail -c '
    scratch=$1 host=$2 example=$3 version=$4
    shift 4
    mount -t tmpfs sonalith-archive-test "$scratch"
    for dir in usr etc var; do
      mkdir -p "$scratch/$dir-upper" "$scratch/$dir-work"
      mount -t overlay overlay \
        -o "lowerdir=/$dir,upperdir=$scratch/$dir-upper,workdir=$scratch/$dir-work" "/$dir"
    done
    for deb in "$@"; do
      dpkg -i "$deb"
    done
    dpkg-query -W -f "\${Package} \${Status}\n" libsonalith1 libsonalith-dev sonalith \
      libsonalith1-dbgsym sonalith-dbgsym
    cd "$host"
    echo "pkg-config: $(pkg-config --cflags --libs sonalith)"
    cc host.c $(pkg-config --cflags --libs sonalith) -o host
    ./host "$example" >host.out
    echo "shlibs: $(dpkg-shlibdeps -O -e host 2>/dev/null)"
    cmake -S . -B build -DHOST_SOURCE="$host/host.c" \
      -DVERSION_SOURCE="$host/version_test.c" >/dev/null
    cmake --build build >/dev/null
    build/consumer "$example" >cmake-host.out
    build/version_check
    sonalith --version
    test -f /usr/lib/debug/usr/bin/sonalith.debug
    test -f "/usr/lib/debug/usr/lib/libsonalith.so.$version.debug"
    dpkg --purge sonalith-dbgsym libsonalith1-dbgsym sonalith libsonalith-dev libsonalith1
    test ! -e /usr/include/sonalith.h
    test ! -e /usr/lib/libsonalith.so.1
  ' deb-install "$scratch" "$work/deb-host" "$example" "$version" "${packages[@]}" \
    >"$work/deb-install.out" 2>&1 || status=$?
  rmdir "$scratch"
  cat "$work/deb-install.out"
  [ "$status" -eq 0 ] || fail "the install in its own namespace failed"
  for name in "${debs[@]}"; do
    grep -q "^$name install ok installed$" "$work/deb-install.out" || fail "$name not installed"
  done
  grep -q "^sonalith $version$" "$work/deb-install.out" || fail "the installed tool's version"
  grep -q '^pkg-config: -lsonalith $' "$work/deb-install.out" ||
    grep -q '^pkg-config: -I/usr/include -lsonalith $' "$work/deb-install.out" ||
    fail "pkg-config's flags: $(grep '^pkg-config' "$work/deb-install.out")"
  grep -q "^shlibs: shlibs:Depends=.*libsonalith1 (>= $version)" "$work/deb-install.out" ||
    fail "a host package's dependency: $(grep '^shlibs' "$work/deb-install.out")"
  host_output "$(cat "$work/deb-host/host.out")"
  host_output "$(cat "$work/deb-host/cmake-host.out")"
  [ ! -e /usr/include/sonalith.h ] || fail "the install is seen outside its namespace"
}

windows_archive() {
  local archive="$build/archives/sonalith-$version-windows-x64.zip"
  local top="$work/zip/sonalith-$version-windows-x64"
  mkdir -p "$work/zip"
  (cd "$work/zip" && cmake -E tar xf "$archive")
  mapfile -t listing < <(python3 -c 'import sys, zipfile; print("\n".join(zipfile.ZipFile(sys.argv[1]).namelist()))' "$archive")
  listed_once "${listing[@]}"
  same_files "$top" bin/Sonalith.dll bin/Sonalith.dll.debug bin/Sonalith.pdb bin/sonalith.exe \
    bin/sonalith.exe.debug include/sonalith.h lib/Sonalith.lib lib/libSonalith.dll.a \
    lib/Sonalith.def "${cmake_files[@]}" lib/pkgconfig/sonalith.pc "${shared_files[@]}" \
    "share/sonalith/python/sonalith-$version-py3-none-win_amd64.whl" share/man/man1/sonalith.1
  readme_links "$top"
  local wheel="$top/share/sonalith/python/sonalith-$version-py3-none-win_amd64.whl"
  wheel_contents "$wheel" Sonalith.dll win_amd64
  mkdir -p "$work/wheel"
  (cd "$work/wheel" && python3 -m zipfile -e "$wheel" .)
  cmp "$work/wheel/sonalith/Sonalith.dll" "$top/bin/Sonalith.dll" ||
    fail "the wheel's DLL is not the archive's"
  split_debug x86_64-w64-mingw32- "$top/bin/Sonalith.dll"
  python3 "$source/tests/windows/check_pdb.py" "$top/bin/Sonalith.dll" "$top/bin/Sonalith.pdb" \
    "$build"
  python3 "$source/tests/windows/check_pdb.py" "$top/bin/Sonalith.dll" "$top/bin/Sonalith.pdb" \
    "$source"
  # Both binaries carry a version resource with their own name, the version,
  # and the owner's fields (empty until the owner sets them).
  python3 - "$top/bin" "$version" <<'PYTHON'
import sys
for name in ("Sonalith.dll", "sonalith.exe"):
    data = open(f"{sys.argv[1]}/{name}", "rb").read()
    for text in ("VS_VERSION_INFO", "OriginalFilename", name, "FileVersion", sys.argv[2],
                 "CompanyName", "LegalCopyright"):
        if text.encode("utf-16-le") not in data:
            sys.exit(f"{name}: the version resource has no {text!r}")
PYTHON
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

# The README's .csproj lines in a project of their own, built by Mono's
# xbuild with the ZIP unpacked in the project's folder as `sonalith`: the
# binding's file compiles in, and Sonalith.dll lands beside the program.
csproj_lines() {
  local top=$1 dir="$work/csproj" lines
  mkdir -p "$dir"
  cp -R "$top" "$dir/sonalith"
  lines=$(sed -n '/^```xml$/,/^```$/p' "$source/README.md" | sed '1d;$d')
  [ -n "$lines" ] || fail "README.md shows no .csproj lines"
  cat >"$dir/Host.csproj" <<XML
<?xml version="1.0" encoding="utf-8"?>
<Project ToolsVersion="4.0" DefaultTargets="Build" xmlns="http://schemas.microsoft.com/developer/msbuild/2003">
  <PropertyGroup>
    <OutputType>Exe</OutputType>
    <AssemblyName>Host</AssemblyName>
    <TargetFrameworkVersion>v4.5</TargetFrameworkVersion>
    <OutputPath>out\</OutputPath>
  </PropertyGroup>
$lines
  <ItemGroup>
    <Compile Include="Host.cs" />
    <Reference Include="System" />
  </ItemGroup>
  <Import Project="\$(MSBuildToolsPath)\Microsoft.CSharp.targets" />
</Project>
XML
  cat >"$dir/Host.cs" <<'CSHARP'
public static class Host {
    public static void Main(string[] arguments) {
        System.Console.WriteLine(Sonalith.TuningFile.FormatVersion(arguments[0]));
    }
}
CSHARP
  (cd "$dir" && HOME="$dir" xbuild /nologo /verbosity:quiet Host.csproj)
  [ -f "$dir/out/Host.exe" ] || fail "xbuild made no Host.exe"
  cmp "$dir/out/Sonalith.dll" "$top/bin/Sonalith.dll" || fail "Sonalith.dll is not beside the program"
  [ ! -e "$dir/out/sonalith" ] || fail "the build copied a sonalith folder into its output"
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

# The archive's wheel installed into a fresh virtual environment, without an
# index, and the binding's tests run against what it installed: the package
# and the library in the environment, neither from the source tree.
wheel_venv() {
  local wheel venv="$work/venv"
  wheel=$(echo "$top"/share/sonalith/python/sonalith-"$version"-py3-none-*.whl)
  # Debian's interpreter and its pytest (another python3 may come first on
  # PATH), seen from the environment; nothing else is.
  local python=""
  for candidate in /usr/bin/python3 python3; do
    if "$candidate" -c 'import pytest, venv' 2>/dev/null; then
      python=$candidate
      break
    fi
  done
  [ -n "$python" ] || fail "no python3 with pytest and venv (apt-get install python3-pytest python3-venv)"
  "$python" -m venv --system-site-packages "$venv"
  "$venv/bin/python" -m pip install -q --no-index --no-deps --disable-pip-version-check "$wheel"
  mkdir -p "$work/pytest"
  : >"$work/pytest/pytest.ini"
  cd "$work/pytest"
  env -u SONALITH_LIBRARY -u PYTHONPATH PYTHONDONTWRITEBYTECODE=1 "$venv/bin/python" - "$venv" <<'PYTHON'
import pathlib, sys
import sonalith
from sonalith import _native
installed = pathlib.Path(sonalith.__file__).resolve().parent
assert installed.is_relative_to(pathlib.Path(sys.argv[1]).resolve()), installed
loaded = pathlib.Path(_native.library()._name)
assert loaded == installed / "libsonalith.so.1", loaded
print(f"installed in {installed}, loads {loaded.name} from there")
PYTHON
  env -u SONALITH_LIBRARY -u PYTHONPATH PYTHONDONTWRITEBYTECODE=1 "$venv/bin/python" -m pytest -q \
    -p no:cacheprovider -c "$work/pytest/pytest.ini" --rootdir "$work/pytest" \
    "$source/bindings/python/tests"
}

# The NuGet package: exactly the managed assembly and the two native libraries,
# each of its platform.
nuget_contents() {
  local package="$build/Sonalith.$version.nupkg"
  python3 - "$package" <<'PYTHON'
import struct, sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
names = sorted(name for name in archive.namelist() if not name.startswith(
    ("_rels/", "package/services/metadata/", "[Content_Types].xml")))
expected = ["Sonalith.nuspec", "lib/netstandard2.0/Sonalith.Net.dll",
            "runtimes/linux-x64/native/libsonalith.so.1", "runtimes/win-x64/native/Sonalith.dll"]
if names != expected:
    sys.exit(f"the package holds {names}")
dll = archive.read("runtimes/win-x64/native/Sonalith.dll")
pe = struct.unpack_from("<I", dll, 0x3C)[0]
if dll[pe:pe + 4] != b"PE\0\0" or struct.unpack_from("<H", dll, pe + 4)[0] != 0x8664:
    sys.exit("runtimes/win-x64/native/Sonalith.dll is no x86-64 DLL")
so = archive.read("runtimes/linux-x64/native/libsonalith.so.1")
if so[:4] != b"\x7fELF" or struct.unpack_from("<H", so, 0x12)[0] != 62:
    sys.exit("runtimes/linux-x64/native/libsonalith.so.1 is no x86-64 ELF library")
manifest = archive.read("Sonalith.nuspec").decode()
for field in ("<id>Sonalith</id>", "<authors>", "<description>"):
    if field not in manifest:
        sys.exit(f"the package manifest has no {field}")
PYTHON
}

# Debian's nuget installs the package from a local folder (no other source),
# and C# hosts built by mcs against what it installed run on Mono with the
# package's Linux library beside them, as a build copies runtimes/RID/native:
# one prints what the package's assembly is, the other is the binding's own
# test program.
nuget_install() {
  local installed="$work/packages/Sonalith.$version" app="$work/nuget-app"
  HOME="$work/nuget-home" nuget install Sonalith -Version "$version" -Source "$build" \
    -OutputDirectory "$work/packages" -NonInteractive
  mkdir -p "$app"
  cp "$installed/lib/netstandard2.0/Sonalith.Net.dll" \
    "$installed/runtimes/linux-x64/native/libsonalith.so.1" "$app/"
  cat >"$app/Host.cs" <<'CSHARP'
using System;
using System.Reflection;
public static class Host {
    public static int Main(string[] arguments) {
        Assembly binding = typeof(Sonalith.TuningFile).Assembly;
        Console.WriteLine("assembly " + binding.GetName().Name);
        foreach (AssemblyName reference in binding.GetReferencedAssemblies())
            Console.WriteLine("references " + reference.Name);
        Console.WriteLine("format version " + Sonalith.TuningFile.FormatVersion(arguments[0]));
        using (var file = Sonalith.TuningFile.Open(arguments[0]))
            Console.WriteLine(file.Tuning("speaker", "", "", "", "music").Split('\r')[0]);
        return 0;
    }
}
CSHARP
  mcs -warnaserror -r:"$app/Sonalith.Net.dll" -out:"$app/Host.exe" "$app/Host.cs"
  mcs -warnaserror -r:"$app/Sonalith.Net.dll" -out:"$app/SonalithTests.exe" \
    "$source/bindings/dotnet/tests/SonalithTests.cs"
  local out
  out=$(cd "$app" && env -u LD_LIBRARY_PATH mono Host.exe "$example")
  echo "$out"
  [ "$out" = "assembly Sonalith.Net"$'\n'"references mscorlib"$'\n'"format version 2.1"$'\n'"frequency=48000" ] ||
    fail "the C# host printed: $out"
  out=$(cd "$app" && env -u LD_LIBRARY_PATH mono SonalithTests.exe "$source")
  echo "$out"
  [[ $out =~ ^[0-9]+\ passed,\ 0\ failed$ ]] || fail "the binding's tests: $out"
}

case "$kind" in
linux)
  check "tar.gz contents, stripped binaries and their debug files" linux_archive
  top="$work/tgz/sonalith-$version-linux-$(uname -m)"
  if [ -d "$top" ]; then
    check "tar.gz: a host by the CMake package" package_step find_package "$top" -DC_COMPILER=cc
    check "tar.gz: a host by pkg-config" package_step pkg_config "$top" -DC_COMPILER=cc
    check "tar.gz: the wheel in a fresh venv, the binding's tests on what it installed" wheel_venv
  fi
  check ".deb control files and contents" deb_control
  if unshare --mount --propagation private true 2>/dev/null; then
    check ".deb: each package installed, hosts by pkg-config and the CMake package, a host package's dependency" deb_install
  else
    echo "skipped: .deb install (no mount namespace can be made here; needs root)"
  fi
  ;;
windows)
  wine=$(dpkg -L wine64 | grep '/wine64$' | head -n 1)
  export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml= LC_ALL=C.UTF-8
  wine_prefix=$WINEPREFIX
  [ -d "$wine_prefix" ] || wine_run wineboot --init >/dev/null 2>&1
  check "zip contents, stripped binaries, their debug files, Sonalith.pdb by llvm-pdbutil, and Sonalith.lib" windows_archive
  top="$work/zip/sonalith-$version-windows-x64"
  if [ -d "$top" ]; then
    check "zip: a MinGW host by the CMake package and import library, under Wine" \
      package_step find_package "$top" -DTOOLCHAIN="$source/cmake/mingw-w64-x86_64.cmake" \
      -DEMULATOR="$wine"
    check "zip: a clang-cl host by the CMake package, linked by lld-link against Sonalith.lib, under Wine" \
      msvc_host "$top"
    if command -v xbuild >/dev/null; then
      check "zip: the README's .csproj lines built by xbuild, Sonalith.dll beside the program" \
        csproj_lines "$top"
    else
      echo "skipped: the .csproj lines (no xbuild: apt-get install mono-devel)"
    fi
  fi
  "$(dirname "$wine")/wineserver" -w || true
  ;;
nuget)
  check "nupkg: the managed assembly and the native libraries of both platforms" nuget_contents
  check "nupkg: installed by nuget from a local folder, C# hosts on Mono against it" nuget_install
  ;;
*)
  fail "usage: tests/archive_test.sh linux|windows|nuget BUILD"
  ;;
esac
echo "archives: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
