#!/usr/bin/env bash
# The program's command line without a window: --help, --version, an unknown
# option, and a start where no display can be reached.
set -uo pipefail
app=${1:?path to vardel-cube}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

# run <expected status> <args...>: output in $tmp/out and $tmp/err, no display at all
run() {
  local want=$1; shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$app" "$@" >"$tmp/out" 2>"$tmp/err"
  got=$?
  [ "$got" = "$want" ] || fail "'vardel-cube $*' exited with $got, expected $want; stderr: $(head -c 300 "$tmp/err")"
}

for a in --help -h; do
  run 0 "$a"
  grep -q '^Aufruf: vardel-cube' "$tmp/out" || fail "$a: no German usage line on stdout"
  for o in --help --version; do grep -q -- "$o" "$tmp/out" || fail "$a does not list $o"; done
  [ ! -s "$tmp/err" ] || fail "$a wrote to stderr: $(cat "$tmp/err")"
done
for a in --version -V; do
  run 0 "$a"
  [ "$(cat "$tmp/out")" = "Vardel Cube $(sed -n 's/.*project(VardelCube VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")" ] ||
    fail "$a printed '$(cat "$tmp/out")'"
done

for a in --bunt -x "--help=ja"; do
  run 2 "$a"
  [ ! -s "$tmp/out" ] || fail "$a wrote to stdout"
  grep -qF "„$a“" "$tmp/err" || fail "$a: the error does not name the option: $(cat "$tmp/err")"
  [ "$(wc -l <"$tmp/err")" -le 2 ] || fail "$a: the error is longer than two lines"
done
run 2 a.cube b.cube

# No display, or one that does not answer: one German line, status 1, no core dump.
for display in "" ":4711"; do
  if [ -z "$display" ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$app" >"$tmp/out" 2>"$tmp/err"
  else
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" timeout 20 "$app" "$tmp/some.cube" >"$tmp/out" 2>"$tmp/err"
  fi
  got=$?
  what="without a display${display:+ (DISPLAY=$display)}"
  [ "$got" = 1 ] || fail "$what the program exited with $got, expected 1"
  [ "$(wc -l <"$tmp/err")" = 1 ] || fail "$what the program said: $(cat "$tmp/err")"
  grep -q 'Keine grafische Anzeige' "$tmp/err" || fail "$what the line is not the German one: $(cat "$tmp/err")"
done

# Help and version into a full disk: status 1 and the reason, as GNU programs do.
if [ -w /dev/full ]; then
  for a in --help --version; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$app" "$a" >/dev/full 2>"$tmp/err"
    got=$?
    [ "$got" = 1 ] || fail "'vardel-cube $a >/dev/full' exited with $got, expected 1"
    grep -q '^vardel-cube: Schreibfehler: Zu wenig Speicherplatz$' "$tmp/err" ||
      fail "'vardel-cube $a >/dev/full' said: $(cat "$tmp/err")"
  done
fi
# and into a closed output
env -u DISPLAY timeout 20 "$app" --version >&- 2>"$tmp/err"
got=$?
[ "$got" = 1 ] || fail "'vardel-cube --version >&-' exited with $got, expected 1"
grep -q '^vardel-cube: Schreibfehler' "$tmp/err" || fail "'vardel-cube --version >&-' said: $(cat "$tmp/err")"

# A platform named in QT_QPA_PLATFORM that cannot start is what the line names, not DISPLAY.
for platform in wayland kein-solches-system; do
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM="$platform" XDG_RUNTIME_DIR="$tmp" timeout 20 "$app" >"$tmp/out" 2>"$tmp/err"
  got=$?
  [ "$got" = 1 ] || fail "with QT_QPA_PLATFORM=$platform the program exited with $got, expected 1"
  [ "$(wc -l <"$tmp/err")" = 1 ] || fail "with QT_QPA_PLATFORM=$platform the program said: $(cat "$tmp/err")"
  grep -qF "„$platform“" "$tmp/err" || fail "with QT_QPA_PLATFORM=$platform the line does not name it: $(cat "$tmp/err")"
  ! grep -q 'DISPLAY' "$tmp/err" || fail "with QT_QPA_PLATFORM=$platform the line blames DISPLAY: $(cat "$tmp/err")"
done

[ "$fails" = 0 ] || exit 1
echo "command line test: ok"
