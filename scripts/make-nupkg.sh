#!/usr/bin/env bash
# make-nupkg.sh LINUX_BUILD WINDOWS_BUILD OUT: Sonalith.VERSION.nupkg in OUT,
# the NuGet package of the .NET binding, made offline from two build trees of
# the release (cmake --workflow --preset release, and release-windows):
#   lib/netstandard2.0/Sonalith.Net.dll     bindings/dotnet/Sonalith.cs, built
#                                           by Mono's mcs against the netstandard
#                                           facade (named apart from the native
#                                           Sonalith.dll, which a DllImport of
#                                           "Sonalith" must find)
#   runtimes/win-x64/native/Sonalith.dll    from WINDOWS_BUILD
#   runtimes/linux-x64/native/libsonalith.so.1   from LINUX_BUILD
# Needs mono-mcs, mono-devel (the facade) and nuget (Debian's, which packs it).
# SONALITH_NUGET_AUTHORS names the authors (a placeholder by default).
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
mkdir -p "$3"
out=$(cd "$3" && pwd)
version=$(sed -n 's/^#define SONALITH_VERSION_STRING "\(.*\)"$/\1/p' "$source/include/sonalith.h")
authors=${SONALITH_NUGET_AUTHORS:-Sonalith maintainers}
facades=/usr/lib/mono/4.5/Facades
for tool in mcs nuget; do
  command -v "$tool" >/dev/null || { echo "make-nupkg.sh: $tool not found (apt-get install mono-mcs nuget)" >&2; exit 1; }
done
[ -f "$facades/netstandard.dll" ] ||
  { echo "make-nupkg.sh: $facades/netstandard.dll not found (apt-get install mono-devel)" >&2; exit 1; }

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/lib/netstandard2.0" "$stage/runtimes/win-x64/native" "$stage/runtimes/linux-x64/native"
# The facade forwards its types to Mono's mscorlib, which mcs then names as
# the reference (as .NET Framework, Mono and .NET all resolve it).
mcs -target:library -nostdlib -noconfig -warnaserror -deterministic -r:"$facades/netstandard.dll" \
  -r:/usr/lib/mono/4.5/mscorlib.dll -out:"$stage/lib/netstandard2.0/Sonalith.Net.dll" \
  "$source/bindings/dotnet/Sonalith.cs"
cp "$windows/bin/Sonalith.dll" "$stage/runtimes/win-x64/native/"
cp "$linux/lib/libsonalith.so.$version" "$stage/runtimes/linux-x64/native/libsonalith.so.1"
# The package's manifest, under the file name and extension nuget pack wants.
sed -e "s|@VERSION@|$version|" -e "s|@AUTHORS@|$authors|" \
  "$source/bindings/dotnet/Sonalith.package.xml.in" >"$stage/Sonalith.nuspec"
rm -f "$out/Sonalith.$version.nupkg"
# HOME: nuget writes its configuration there, which is none of the user's.
(cd "$stage" && HOME="$stage" nuget pack Sonalith.nuspec -NoPackageAnalysis -NonInteractive \
  -OutputDirectory "$out" >/dev/null)
echo "$out/Sonalith.$version.nupkg"
