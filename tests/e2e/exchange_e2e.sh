#!/usr/bin/env bash
# The cube in and out through the real X server under openbox: the clipboard both ways with xclip,
# and real XDND drops of a cube file and of a facelet string from a small Qt program of our own.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}
# Built beside the program's tests (tests/exchange_probe.cmake).
source_prog=${2:-$(dirname "$app")/tests/drag_source}
[ -x "$source_prog" ] || fail "the drag source $source_prog is not built"
command -v xclip >/dev/null || fail "xclip is not installed"

# The solved cube, and after R and after U, as the two-phase libraries write them.
solved=UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB
after_r=UUFUUFUUFRRRRRRRRRFFDFFDFFDDDBDDBDDBLLLLLLLLLUBBUBBUBB
after_u=UUUUUUUUUBBBRRRRRRRRRFFFFFFDDDDDDDDDFFFLLLLLLLLLBBBBBB

start_xvfb
start_openbox
start_app "$app"
main=$(wait_window "Vardel Cube")

focus_key() { xdotool windowfocus --sync "$1"; xdotool key --clearmodifiers "${@:2}"; }
clipboard() { xclip -selection clipboard -o 2>/dev/null || true; }
# Waits until the clipboard holds $1; $2 says what was checked.
expect_clipboard() {
  local got=""
  for _ in $(seq 200); do
    got=$(clipboard)
    [ "$got" = "$1" ] && return 0
    sleep 0.05
  done
  fail "$2: the clipboard holds '$got', expected '$1'"
}
# Another program (xclip, in the foreground until it loses the clipboard) offers $1.
offer_clipboard() {
  printf '%s' "$1" | xclip -selection clipboard -i -quiet >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  expect_clipboard "$1" "xclip's offer"
}
# The state as the program copies it now.
copied_state() {
  focus_key "$main" ctrl+shift+c
  expect_clipboard "$1" "$2"
}
# Closes the message box over the main window (titled like it) with Return; fails if none shows.
close_message() {
  local box
  box=$(wait_other_window "Vardel Cube" "$main")
  for _ in 1 2 3; do
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key Return
    gone_within_id "$box" 2 && return 0
  done
  fail "the message box did not close"
}
gone_within_id() {
  for _ in $(seq $(($2 * 20))); do
    xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable' || return 0
    sleep 0.05
  done
  return 1
}

# ---- out: the solved cube's facelet string, read by another client
focus_key "$main" ctrl+d
copied_state "$solved" "Zustand kopieren of the solved cube"

# ---- in: a facelet string and a move sequence from another client
offer_clipboard "$after_r"
focus_key "$main" ctrl+shift+v
copied_state "$after_r" "a pasted facelet string"
offer_clipboard "U"
focus_key "$main" ctrl+shift+v
copied_state "$after_u" "a pasted move"
# Strg+Z takes the paste back as one step
focus_key "$main" ctrl+z
copied_state "$after_r" "the paste undone"

# ---- a refused text: a message, nothing changed
offer_clipboard "UUUUXUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB"
focus_key "$main" ctrl+shift+v
close_message
copied_state "$after_r" "after a refused paste"

# ---- Strg+C still empties the cube and copies nothing
offer_clipboard "vorher"
focus_key "$main" ctrl+c
focus_key "$main" ctrl+shift+c
close_message   # the empty cube has no facelet string
[ "$(clipboard)" = "vorher" ] || fail "Strg+C or the refused copy changed the clipboard to '$(clipboard)'"

# ---- drops from a real drag source. Its window lies below the main window.
# Drags from the source's middle onto the main window's front face; prints the source's verdict.
drag_onto_main() {
  local log=$E2E_TMP/source-$RANDOM.log src sx sy sw sh mx my mw mh tx ty k
  "$source_prog" "$@" >"$log" 2>&1 &
  local pid=$!
  E2E_PIDS+=("$pid")
  src=$(wait_window "Ziehquelle")
  read -r sx sy sw sh < <(window_geometry "$src")
  read -r mx my mw mh < <(window_geometry "$main")
  tx=$((mx + 120 + 48)) ty=$((my + mh - 371 + 128 + 48))
  xdotool mousemove --sync $((sx + sw / 2)) $((sy + sh / 2))
  xdotool mousedown 1
  for _ in $(seq 100); do grep -q "drag started" "$log" && break; sleep 0.05; done
  grep -q "drag started" "$log" || fail "the drag did not start: $(cat "$log")"
  # Moves in steps, so the target hears of the drag and answers before the drop.
  for k in $(seq 1 20); do
    xdotool mousemove $((sx + sw / 2 + (tx - sx - sw / 2) * k / 20)) $((sy + sh / 2 + (ty - sy - sh / 2) * k / 20))
    sleep 0.03
  done
  for k in 1 2 3 4 5; do xdotool mousemove $((tx + k)) "$ty"; sleep 0.1; done
  xdotool mouseup 1
  for _ in $(seq 200); do grep -q "drop ended" "$log" && break; sleep 0.05; done
  grep -q "drop ended" "$log" || fail "the drop did not end: $(cat "$log")"
  sed -n 's/^drop ended: //p' "$log"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  gone_within "Ziehquelle" 5 || fail "the drag source did not end"
}

# A cube file as "Speichern" writes it: the state after R.
folder="$E2E_TMP/cubes"
mkdir -p "$folder"
focus_key "$main" ctrl+z   # back to the state after R (leeren undone)
copied_state "$after_r" "Strg+Z after leeren"
focus_key "$main" ctrl+s
enter_path "Würfel Speichern" "$folder/nach R"
close_message
[ -f "$folder/nach R.cube" ] || fail "no cube file was saved"

focus_key "$main" ctrl+d
verdict=$(drag_onto_main --file "$folder/nach R.cube")
[ "$verdict" = copy ] || fail "the cube file's drop ended as '$verdict'"
copied_state "$after_r" "the dropped cube file"

focus_key "$main" ctrl+d
verdict=$(drag_onto_main --text "$after_u")
[ "$verdict" = copy ] || fail "the facelet string's drop ended as '$verdict'"
copied_state "$after_u" "the dropped facelet string"
focus_key "$main" ctrl+z
copied_state "$solved" "the drop undone"

# A folder is not taken: the drop is refused and nothing changes.
verdict=$(drag_onto_main --file "$folder")
[ "$verdict" = refused ] || fail "the folder's drop ended as '$verdict'"
copied_state "$solved" "after the refused folder"

# ---- the net's picture at 1x is the screen's net, pixel for pixel (the keyboard on the colour bar,
# so no face shows its mark). The entry is the last of "Würfel"; no entry has an accelerator.
focus_key "$main" ctrl+F1
for _ in 1 2 3 4 5; do focus_key "$main" Tab; done
read -r mx my _ mh < <(window_geometry "$main")
for _ in 1 2 3; do
  # Up from the menu's title reaches its last entry, wherever the style puts it.
  xdotool mousemove --sync $((mx + 20)) $((my + 9)) click 1
  sleep 0.3
  xdotool key Up Return
  for _ in $(seq 40); do
    [ -n "$(xdotool search --onlyvisible --name '^Bild speichern$' 2>/dev/null || true)" ] && break 2
    sleep 0.05
  done
  xdotool key Escape
done
enter_path "Bild speichern" "$folder/netz"
close_message
[ "$(identify -format '%w %h' "$folder/netz.png" 2>/dev/null)" = "387 291" ] || fail "the net's picture is not a 387 x 291 PNG"
top=$((my + mh - 371))
screenshot "$E2E_TMP/screen-net.png"
for grid in "120 31" "23 128" "120 128" "216 128" "313 128" "120 225"; do
  read -r gx gy <<<"$grid"
  convert "$E2E_TMP/screen-net.png" -crop "97x97+$((mx + gx))+$((top + gy))" +repage "$E2E_TMP/shown.png"
  convert "$folder/netz.png" -crop "97x97+$((gx - 23))+$((gy - 31))" +repage "$E2E_TMP/saved.png"
  differ=$(compare -metric AE "$E2E_TMP/shown.png" "$E2E_TMP/saved.png" null: 2>&1 || true)
  [ "$differ" = 0 ] || fail "the saved picture differs from the screen in $differ pixels of the grid at $grid"
done

# ---- the 3D view's picture: Strg+S while it is active, and its menu on the white around the cube
focus_key "$main" ctrl+a
view=$(wait_window "3D Ansicht")
focus_key "$view" ctrl+s
enter_path "Bild speichern" "$folder/ansicht"
close_message
[ "$(identify -format '%w %h' "$folder/ansicht.png" 2>/dev/null)" = "436 410" ] || fail "the 3D view's picture is not a 436 x 410 PNG"
read -r vx vy _ _ < <(window_geometry "$view")
# The menu's one entry lies just below and right of the press; a slow machine may map it late: again then.
for _ in 1 2 3 4 5; do
  xdotool mousemove --sync $((vx + 8)) $((vy + 8)) click 3
  sleep 0.2
  xdotool mousemove --sync $((vx + 30)) $((vy + 18)) click 1
  for _ in $(seq 40); do
    [ -n "$(xdotool search --onlyvisible --name '^Bild speichern$' 2>/dev/null || true)" ] && break 2
    sleep 0.05
  done
  xdotool key Escape
done
enter_path "Bild speichern" "$folder/ansicht2.png"
close_message
[ -f "$folder/ansicht2.png" ] || fail "the 3D view's menu saved no picture"
# Strg+S in the main window is still "Speichern".
focus_key "$main" ctrl+s
wait_window "Würfel Speichern" >/dev/null
xdotool key Escape
wait_gone "Würfel Speichern"

kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "exchange: the clipboard both ways, two drops, the net's picture as the screen shows it and the 3D view's picture through the real program"
