#!/usr/bin/env bash
# The README tells the truth: its Quick start demo runs, and every command of
# its ```console blocks, run with the built tool in a scratch directory that
# holds a copy of examples/, prints what the README shows after it (stdout
# and stderr, CR dropped).
set -euo pipefail
cd "$SONALITH_ROOT"
./scripts/demo.sh >/dev/null
bin="$SONALITH_ROOT/build/default/bin"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The commands run as from the top of a clone: examples/ is there.
cp -R "$SONALITH_ROOT/examples" "$scratch/"

failures=0
command=""
expected=""
lines=0
check() {
  [ -n "$command" ] || return 0
  local actual
  actual=$(cd "$scratch" && PATH="$bin:$PATH" bash -c "$command" 2>&1 | tr -d '\r') || true
  if [ "$actual" != "$expected" ]; then
    echo "README.md: '\$ $command' prints:"
    printf '%s\n' "$actual"
    echo "README.md shows:"
    printf '%s\n' "$expected"
    failures=$((failures + 1))
  fi
  command=""
  expected=""
  lines=0
}
inside=false
while IFS= read -r line; do
  if ! $inside; then
    [ "$line" = '```console' ] && inside=true
    continue
  fi
  if [ "$line" = '```' ]; then
    check
    inside=false
  elif [ "${line#\$ }" != "$line" ]; then
    check
    command="${line#\$ }"
  else
    [ "$lines" -gt 0 ] && expected+=$'\n'
    expected+="$line"
    lines=$((lines + 1))
  fi
done <README.md
if [ "$failures" -ne 0 ]; then
  echo "README.md: $failures console example(s) out of date"
  exit 1
fi
echo "README.md: console examples match the tool"
