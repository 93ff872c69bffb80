#!/usr/bin/env bash
# Our facelet strings and solutions judged by a client nobody here wrote: the npm package cubejs,
# pinned in package.json beside this file and installed into the test's own folder.
#   cubejs_interop_test.sh PROGRAM WORKDIR
set -uo pipefail
app=${1:?path to vardel-cube}
work=${2:?folder for the npm packages of the test}
here=$(cd "$(dirname "$0")" && pwd)
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

mkdir -p "$work"
cp "$here/package.json" "$here/cubejs_judge.js" "$work/"
if [ ! -f "$work/node_modules/cubejs/package.json" ] ||
   [ "$(node -p "require('$work/node_modules/cubejs/package.json').version")" != "$(node -p "require('$here/package.json').dependencies.cubejs")" ]; then
  (cd "$work" && npm install --no-audit --no-fund --no-package-lock --loglevel=error) || { echo "FAIL: npm install of cubejs" >&2; exit 1; }
fi
judge() { (cd "$work" && node cubejs_judge.js "$@"); }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CACHE_HOME=${XDG_CACHE_HOME:-$tmp/cache}

# Every single move and 1,000 seeded sequences: our string is the one cubejs makes of the same moves.
judge sequences 1000 35 >"$tmp/sequences" || fail "cubejs could not draw the sequences"
judge facelets <"$tmp/sequences" >"$tmp/theirs" || fail "cubejs could not apply the sequences"
"$app" --facelets - <"$tmp/sequences" >"$tmp/ours" 2>"$tmp/err" || fail "--facelets refused a sequence: $(head -3 "$tmp/err")"
n=$(wc -l <"$tmp/sequences")
[ "$(wc -l <"$tmp/ours")" = "$n" ] || fail "--facelets answered $(wc -l <"$tmp/ours") of $n lines"
if ! cmp -s "$tmp/ours" "$tmp/theirs"; then
  first=$(diff <(cat -n "$tmp/ours") <(cat -n "$tmp/theirs") | sed -n 2p)
  fail "facelet strings differ from cubejs's in $(diff "$tmp/ours" "$tmp/theirs" | grep -c '^<') lines, first: $first"
fi

# 1,000 uniformly random states drawn by cubejs: read back by us, solved by every method, checked by cubejs.
judge states 1000 39 >"$tmp/states" || fail "cubejs could not draw states"
"$app" --facelets - <"$tmp/states" >"$tmp/again" 2>"$tmp/err" || fail "--facelets refused a state of cubejs: $(head -3 "$tmp/err")"
cmp -s "$tmp/states" "$tmp/again" || fail "a state of cubejs does not come back unchanged"
for method in kurz schichten cfop; do
  "$app" --solve - --verfahren "$method" <"$tmp/states" >"$tmp/solutions" 2>"$tmp/err" ||
    fail "--solve --verfahren $method failed: $(head -3 "$tmp/err")"
  if [ "$method" = kurz ]; then
    longest=$(awk '{ if (NF > m) m = NF } END { print m + 0 }' "$tmp/solutions")
    [ "$longest" -le 20 ] || fail "a short solution has $longest moves"
  fi
  judge solves "$tmp/states" "$tmp/solutions" || fail "cubejs finds a $method solution that does not solve its state"
done

# Through a cube file: the state written by --to-file reads back as the same facelets.
state=$(sed -n 7p "$tmp/states")
"$app" --to-file "$state" "$tmp/seven.cube" || fail "--to-file failed"
[ "$("$app" --facelets "$tmp/seven.cube")" = "$state" ] || fail "the cube file does not read back as its state"

[ "$fails" = 0 ] || exit 1
echo "cubejs interop test: ok"
