#!/usr/bin/env bash
# textconv_git_test.sh SONALITH: sonalith as git's textconv driver and
# difftool, as the README sets them up, in a throw-away repository: a commit
# that changes one constant shows as the host's texts, each hunk headed by its
# profile's options; a commit with a file that does not parse still gives git
# diff its output and status 0; difftool compares an added file with /dev/null.
set -euo pipefail
tool=$1
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export GIT_CONFIG_NOSYSTEM=1 HOME="$work" GIT_PAGER=cat PAGER=cat
git init -q repo
cd repo
git config user.name test
git config user.email test@example.invalid
git config diff.sonalith.textconv "$tool dump --plain"
git config diff.sonalith.xfuncname '^tuning .*$'
git config difftool.sonalith.cmd "$tool diff \"\$LOCAL\" \"\$REMOTE\""
echo '*.xml diff=sonalith' > .gitattributes
cp "$root/examples/tuning.xml" tuning.xml
git add .gitattributes tuning.xml
git commit -qm one

fail() {
  echo "textconv_git_test: $*" >&2
  exit 1
}

# One constant changed: the entries that name it, as the host gets them.
sed -i 's/<loudness_target target="-23"\/>/<loudness_target target="-24"\/>/' tuning.xml
git commit -qam louder
out=$(git diff HEAD~1 HEAD) || fail "git diff failed on the constant's commit"
printf '%s\n' "$out" | grep -qx -- '-loudness=-23' || fail "no -loudness=-23 in: $out"
printf '%s\n' "$out" | grep -qx -- '+loudness=-24' || fail "no +loudness=-24 in: $out"
[ "$(printf '%s\n' "$out" | grep -c '^+loudness=-24$')" -eq 4 ] || fail "not four entries: $out"
if printf '%s' "$out" | grep -q $'\r'; then fail "a CR in git diff's output"; fi
printf '%s\n' "$out" | grep -q 'target=' && fail "the bytes, not the texts: $out"
printf '%s\n' "$out" | grep -qF '@@ tuning --endpoint-type headphone --operating-mode stereo' ||
  fail "no hunk headed by its profile's options: $out"

# difftool: one difference, at the constant.
out=$(git difftool -y -t sonalith HEAD~1 HEAD 2>&1) || true
printf '%s\n' "$out" | grep -qF '~ constant loudness_target (line 11): "-23" -> "-24": 4 entries in 4 profiles' ||
  fail "difftool: $out"

# A file that does not parse: git diff goes on, and says why.
printf '<device_data>\n  <setting>\n    <volume value="20"/ >\n' > broken.xml
git add broken.xml
git commit -qm broken
out=$(git diff HEAD~1 HEAD) || fail "git diff failed on a commit with a broken file"
printf '%s\n' "$out" | grep -qF '+the host gets nothing: the file does not open at line 3, column 24' ||
  fail "no note for the broken file: $out"
git log -p -q >/dev/null || fail "git log -p failed"

# An added file against /dev/null in difftool: every profile added.
git rm -q broken.xml
cp "$root/examples/draft.xml" added.xml
git add added.xml
git commit -qm added
out=$(git difftool -y -t sonalith HEAD~1 HEAD -- added.xml 2>&1) || true
printf '%s\n' "$out" | grep -qF '+ format version: "2.2"' || fail "difftool, added file: $out"
printf '%s\n' "$out" | grep -qF '+ profile speaker/stereo/Tarnwick/TW-520/music: was null: there is no file' ||
  fail "difftool, added file: $out"
echo "textconv_git_test: ok"
