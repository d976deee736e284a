#!/usr/bin/env bash
# Builds the library and the sonalith tool (preset "default", build/default),
# then runs the tool on the example tuning file built into it (--example): the summary,
# and the text a host receives for one profile.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${SONALITH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
log=build/demo-build.log
mkdir -p build
if ! { ./scripts/configure.sh default && cmake --build --preset default -j "$jobs" --target sonalith_tool; } >"$log" 2>&1; then
  cat "$log"
  echo "demo: the build failed (needs the Debian packages in .ci/packages)" >&2
  exit 1
fi
tool=build/default/bin/sonalith
run() {
  echo "\$ sonalith $*"
  "$tool" "$@"
}
run info --example
echo
run tuning --example --endpoint-type speaker --profile music
echo  # the text itself ends without a line break
