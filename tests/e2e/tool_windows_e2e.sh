#!/usr/bin/env bash
# The three tool windows on a real X server: shown centred by their entries,
# hidden and shown again where they were left, a turn from the dialog, the about window's own close.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

start_program "$app"
read -r mx my mw mh < <(window_geometry "$main")
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')

focus_main() { xdotool windowfocus --sync "$main"; }
expect_at() {
  local id=$1 want=$2 x y w h
  read -r x y w h < <(window_geometry "$id")
  [ "$x $y $w $h" = "$want" ] || fail "window $id at '$x $y $w $h', expected '$want'"
}
centred() { echo "$(((sw - $1) / 2)) $(((sh - $2) / 2)) $1 $2"; }

# ---- turn dialog: Ctrl+E shows it centred; typing 7 and clicking "Drehen" turns dimension 3
focus_main
xdotool key --clearmodifiers ctrl+d
sleep 0.2
net_before="$E2E_TMP/net_before.png"
screenshot "$E2E_TMP/s.png"
convert "$E2E_TMP/s.png" -crop "${mw}x${mh}+$mx+$my" +repage "$net_before"

xdotool key --clearmodifiers ctrl+e
turn=$(wait_window "Dreh-Formular")
sleep 0.3
expect_at "$turn" "$(centred 217 145)"
read -r tx ty _ _ < <(window_geometry "$turn")
xdotool mousemove $((tx + 88 + 40)) $((ty + 8 + 11)) click 1
sleep 0.1
xdotool key --clearmodifiers End shift+Home   # Strg+A is the 3D view's shortcut
xdotool type 7
xdotool mousemove $((tx + 88 + 60)) $((ty + 112 + 12)) click 1
sleep 0.3
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended on a turn of dimension 7"
screenshot "$E2E_TMP/s.png"
convert "$E2E_TMP/s.png" -crop "${mw}x${mh}+$mx+$my" +repage "$E2E_TMP/net_after.png"
changed=$(compare -metric AE "$net_before" "$E2E_TMP/net_after.png" null: 2>&1 || true)
[ "${changed%% *}" != "0" ] || fail "the net did not change after 'Drehen'"

# moved, hidden by the entry, shown again where it was left
xdotool windowmove --sync "$turn" 100 120
sleep 0.2
focus_main
xdotool key --clearmodifiers ctrl+e
wait_gone "Dreh-Formular"
xdotool key --clearmodifiers ctrl+e
turn=$(wait_window "Dreh-Formular")
sleep 0.2
expect_at "$turn" "100 120 217 145"

# ---- event log: Ctrl+L, centred
focus_main
xdotool key --clearmodifiers ctrl+l
log=$(wait_window "Ereignis Log")
sleep 0.2
expect_at "$log" "$(centred 335 143)"
focus_main
xdotool key --clearmodifiers ctrl+l
wait_gone "Ereignis Log"

# ---- about window: "Hilfe" then "Über...", centred, picture shown, "Schließen" closes it
# the main window's top edge is its menu bar's; "Hilfe" is the last menu, one
# step left of the first one, wherever the menus before it end
open_about() {
  xdotool mousemove $((mx + 20)) $((my + 9)) click 1
  sleep 0.4
  xdotool key Left
  sleep 0.3
  # "Über..." is the menu's first entry, with or without one chosen as it opens
  xdotool key Home Return
}
open_about
about=$(wait_window "Vardel Cube v1.0")
sleep 0.3
expect_at "$about" "$(centred 556 350)"
read -r ax ay _ _ < <(window_geometry "$about")
screenshot "$E2E_TMP/s.png"
[ -n "${E2E_KEEP_SCREENSHOT:-}" ] && cp "$E2E_TMP/s.png" "$E2E_KEEP_SCREENSHOT"
[ "$(pixel "$E2E_TMP/s.png" $((ax + 4)) $((ay + 200)))" = "0,0,0" ] || fail "the about window is not black"
[ "$(pixel "$E2E_TMP/s.png" $((ax + 8 + 120)) $((ay + 8 + 150)))" != "0,0,0" ] || fail "the about picture is not shown"
xdotool mousemove $((ax + 416 + 70)) $((ay + 296 + 24)) click 1
wait_gone "Vardel Cube v1.0"
open_about
about=$(wait_window "Vardel Cube v1.0")
sleep 0.2
expect_at "$about" "$(centred 556 350)"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "tool windows: ok"
