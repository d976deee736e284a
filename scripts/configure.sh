#!/usr/bin/env bash
# configure.sh PRESET: cmake --preset PRESET, with Ninja for a build directory
# made anew when ninja is installed (it starts a target's compiles before the
# targets it links are done, which keeps both cores of a small machine busy).
# A build directory that exists keeps the generator it was made with.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
generator=()
if [ ! -f "build/$preset/CMakeCache.txt" ] && command -v ninja >/dev/null; then
  generator=(-G Ninja)
fi
exec cmake --preset "$preset" "${generator[@]}"
