#!/usr/bin/env bash
# `vardel-cube FILE` under a window manager (openbox): the net shows the file's
# cube, a refused file leaves the empty cube under its error box, and every
# window carries the program's icon.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

colours=("128,0,128" "0,128,0" "128,128,128" "255,255,0" "0,0,255" "255,0,0" "255,255,255")
# Where each face's grid lies in the client area.
grids=("" "23 128" "120 225" "120 128" "216 128" "120 31" "313 128")
# A cube that is no state of a real cube, so no cell matches by chance:
# face f, column s, row z holds ((f + s + 2z) mod 7), read from the file's definition.
digit() { echo $(( ($1 + $2 + 2 * $3) % 7 )); }
data=w
for f in 1 2 3 4 5 6; do for s in 1 2 3; do for z in 1 2 3; do data+=$(digit $f $s $z); done; done; done
cube="$E2E_TMP/Mein Würfel.cube"
printf '#30.12.26 14:05:09\r\n#\n#ein Würfel\n#\n#\r\n%s\r\n' "$data" >"$cube"

has_icon() {  # window id, what
  local sizes=""
  for _ in $(seq 50); do  # set as the window is made; a loaded machine may show it late
    sizes=$(xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | tr '\n' ' ')
    grep -q 'Icon (48 x 48)' <<<"$sizes" && break
    sleep 0.1
  done
  [ -n "$sizes" ] || fail "$2 has no _NET_WM_ICON"
  grep -q 'Icon (48 x 48)' <<<"$sizes" || fail "$2's _NET_WM_ICON has no 48 x 48 picture (it has: $sizes)"
}
client_top() { local h; read -r cx cy _ h < <(window_geometry "$1"); top=$((cy + h - 371)); }
# Whether the net shows face f's cells as `want f s z` says; sets `wrong` when not.
# All 54 cells are read from one screenshot in one pass.
net_shows() {
  local want=$1 shot="$E2E_TMP/net.png" f s z gx gy shown format="" expected=() where=() i=0
  screenshot "$shot"
  for f in 1 2 3 4 5 6; do
    read -r gx gy <<<"${grids[$f]}"
    for s in 1 2 3; do for z in 1 2 3; do
      shown=$s; [ "$f" = 6 ] && shown=$((4 - s))  # face 6 is stored mirrored
      px=$((cx + gx + 2 + (shown - 1) * 31 + 15)); py=$((top + gy + 2 + (z - 1) * 31 + 15))
      format+="%[fx:int(255*p{$px,$py}.r)],%[fx:int(255*p{$px,$py}.g)],%[fx:int(255*p{$px,$py}.b)]\n"
      expected+=("${colours[$($want $f $s $z)]}"); where+=("face $f column $s row $z")
    done; done
  done
  while read -r got; do
    [ "$got" = "${expected[$i]}" ] || { wrong="${where[$i]} shows $got, expected ${expected[$i]}"; return 1; }
    i=$((i + 1))
  done < <(convert "$shot" -format "$format" info:)
  [ "$i" = 54 ] || { wrong="read $i cells, not 54"; return 1; }
}

empty() { echo 0; }

# Starts xfwm4, Xfce's manager, standalone on the display and waits until it manages windows.
start_xfwm4() {
  xfwm4 --compositor=off --sm-client-disable >"$E2E_TMP/xfwm4.log" 2>&1 &
  E2E_PIDS+=($!)
  manager_pid=$!
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  fail "xfwm4 did not start: $(tail -n 5 "$E2E_TMP/xfwm4.log")"
}

start_xvfb
# From another folder, as a file manager starts it with the file's full path.
cd /
for manager in openbox xfwm4; do
  if [ "$manager" = openbox ]; then start_openbox; manager_pid=${E2E_PIDS[-1]}; else start_xfwm4; fi
  # From another folder, as a file manager starts it with the file's full path.
  cd /
  start_app "$app" "$cube"
  first=$APP_PID
  main=$(wait_window "Vardel Cube")
  sleep 0.5
  client_top "$main"
  for _ in $(seq 20); do net_shows digit && break; sleep 0.1; done
  net_shows digit || fail "$manager: after 'vardel-cube FILE': $wrong"
  has_icon "$main" "$manager: the main window"

  # Every tool window shows the icon too.
  # (Titles with umlauts are matched by their ASCII part.)
  for entry in "ctrl+e ^Dreh-Formular$" "ctrl+l ^Ereignis Log$" "ctrl+a ^3D Ansicht$" "ctrl+t ^Zugfolge$" "ctrl+r ^L.*sung$"; do
    read -r keys title <<<"$entry"
    xdotool windowfocus --sync "$main"
    xdotool key --clearmodifiers "$keys"
    id=""
    for _ in $(seq 100); do
      id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
      [ -n "$id" ] && break
      sleep 0.05
    done
    [ -n "$id" ] || fail "$manager: the window '$title' did not open"
    has_icon "$id" "$manager: the window '$title'"
  done
  kill "$first"
  wait_gone "Zugfolge"
  box=""

  # A refused file: the empty cube, under the error box, which carries the icon as well.
  bad="$E2E_TMP/bad.cube"
  printf '#\r\nw%s\r\n' "$(printf '7%.0s' $(seq 54))" >"$bad"
  start_app "$app" "$bad"
  main=""
  for _ in $(seq 200); do
    ids=$(xdotool search --onlyvisible --name '^Vardel Cube$' 2>/dev/null || true)
    [ "$(wc -w <<<"$ids")" -ge 2 ] && break
    sleep 0.05
  done
  [ "$(wc -w <<<"$ids")" -ge 2 ] || fail "$manager: no error box came up for a file with the digit 7"
  sleep 0.5
  for id in $ids; do
    read -r _ _ w h < <(window_geometry "$id")
    if [ "$w" = 436 ]; then main=$id; else box=$id; fi
  done
  [ -n "$main" ] && [ -n "${box:-}" ] || fail "could not tell the main window from the error box"
  has_icon "$box" "$manager: the error box"
  # OK closes it; the cube behind it stayed empty.
  xdotool windowfocus --sync "$box"
  xdotool key Return
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name '^Vardel Cube$' | wc -l)" -eq 1 ] && break
    sleep 0.05
  done
  [ "$(xdotool search --onlyvisible --name '^Vardel Cube$' | wc -l)" -eq 1 ] || fail "$manager: the error box did not close with Return"
  client_top "$main"
  for _ in $(seq 20); do net_shows empty && break; sleep 0.1; done
  net_shows empty || fail "$manager: after a refused file: $wrong"
  kill "$APP_PID" "$manager_pid"
  wait "$APP_PID" "$manager_pid" 2>/dev/null || true
  xprop -root -remove _NET_SUPPORTING_WM_CHECK
done
# A name written in Latin-1 by an old archiver ("würfel.cube" with the byte 0xFC) opens as its bytes say.
latin1="$E2E_TMP/$(printf 'w\xfcrfel.cube')"
cp "$cube" "$latin1"
start_app "$app" "$latin1"
main=$(wait_window "Vardel Cube")
sleep 0.5
client_top "$main"
for _ in $(seq 20); do net_shows digit && break; sleep 0.1; done
net_shows digit || fail "after 'vardel-cube' with a Latin-1 file name: $wrong"
[ "$(xdotool search --onlyvisible --name '^Vardel Cube$' | wc -l)" -eq 1 ] || fail "a Latin-1 file name brought up a box"
kill "$APP_PID"
wait "$APP_PID" 2>/dev/null || true
echo "open file e2e: ok (openbox, xfwm4, a Latin-1 name)"
