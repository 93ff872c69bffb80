#!/usr/bin/env bash
# The program under a real window manager ($2: openbox or xfwm4), as a desktop
# user meets it: messages and dialogs above the tool windows with the keyboard,
# and the keyboard back where it was when they close; the title bars' buttons as
# the managers read the hints; a minimised tool window back from its shortcut;
# "Zugfolge" and "Lösung" beside the main window. Run by desktop_*_e2e.sh.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}
wm=${2:?openbox or xfwm4}
export XDG_CACHE_HOME=${VARDEL_TEST_CACHE:-$(dirname "$(realpath "$app")")/test-cache}

app=$(realpath "$app")
# A home of its own: Qt's file dialog opens where the last one was left (kept
# in ~/.config), and the managers read their settings there.
mkdir -p "$E2E_TMP/home" && cd "$E2E_TMP/home"
export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home/.config
start_xvfb
start_window_manager "$wm"
start_app "$app"
main=$(wait_window "Vardel Cube")
sleep 0.5

focus_key() { xdotool windowactivate --sync "$1"; expect_keyboard "$1" "window $1"; xdotool key --clearmodifiers "$2"; }
is_top() {
  local top
  top=$(stacking_order | tail -n 1)
  [ "$top" = "$(($1))" ] || fail "$2 is not the top window: stacking bottom to top is $(stacking_order | tr '\n' ' ')"
}

wait_other_gone() {
  for _ in $(seq 100); do xwininfo -id "$1" 2>/dev/null | grep -q IsViewable || return 0; sleep 0.05; done
  fail "window $1 ($(xprop -id "$1" _NET_WM_NAME)) did not close"
}

# ---- a tool window shown by its shortcut becomes the active window
focus_key "$main" ctrl+a
view=$(wait_window "3D Ansicht")
expect_keyboard "$view" "the 3D view shown by Strg+A"
focus_key "$main" ctrl+l
log=$(wait_window "Ereignis Log")
expect_keyboard "$log" "the event log shown by Strg+L"

# ---- "Ansicht" (menu bar 52..96) lies left of the 3D view's frame and opens on a click
read -r mx my _ _ < <(window_geometry "$main")
read -r vx _ < <(frame_corner "$view")
(( mx + 96 < vx )) || fail "the 3D view's frame at x $vx covers \"Ansicht\" (up to x $((mx + 96)))"
before=$(mapped_windows | sort)
xdotool mousemove $((mx + 74)) $((my + 10)) click 1
menu=""
for _ in $(seq 40); do
  for id in $(comm -13 <(echo "$before") <(mapped_windows | sort)); do
    read -r px py _ _ < <(window_geometry "$id")
    (( px >= mx + 40 && px <= mx + 60 && py >= my + 15 && py <= my + 30 )) && menu=$id
  done
  [ -n "$menu" ] && break
  sleep 0.05
done
[ -n "$menu" ] || fail "a click on \"Ansicht\" opened no menu below it"
xdotool key Escape
sleep 0.3

# ---- title-bar buttons: Motif functions and decorations as Qt's and our hints set
# them, and the actions the manager allows after reading them.
motif() { xprop -id "$1" _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g'; }
allowed() { xprop -id "$1" _NET_WM_ALLOWED_ACTIONS; }
read -r _ functions decorations _ < <(motif "$main")
(( (functions & 0x28) == 0x28 && (functions & 0x10) == 0 )) || fail "main window: Motif functions $functions"
(( (decorations & 0x30) == 0x30 && (decorations & 0x40) == 0 )) || fail "main window: Motif decorations $decorations"
actions=$(allowed "$main")
grep -q _NET_WM_ACTION_MINIMIZE <<<"$actions" && grep -q _NET_WM_ACTION_CLOSE <<<"$actions" ||
  fail "main window: $wm allows $actions"
grep -q _NET_WM_ACTION_MAXIMIZE <<<"$actions" && fail "main window: $wm allows maximising: $actions"
for id in "$view" "$log"; do
  read -r _ functions decorations _ < <(motif "$id")
  (( (functions & 0x20) && (functions & 0x18) == 0 )) || fail "tool window $id: Motif functions $functions"
  (( (decorations & 0x70) == 0 )) || fail "tool window $id: Motif decorations $decorations (menu, minimise or maximise)"
  actions=$(allowed "$id")
  grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || fail "tool window $id: no close in $actions"
  grep -Eq '_NET_WM_ACTION_(MINIMIZE|MAXIMIZE)' <<<"$actions" && fail "tool window $id: $wm allows $actions"
done

# ---- a message over the 3D view and the event log: on top, with the keyboard,
# and the keyboard back in the window that had it after OK: the main window and
# the event log. (xfwm4 hands the keyboard to the main window when a dialog of
# the log closes and refuses a request for it with an older time stamp.)
for owner in "$main" "$log"; do
  focus_key "$owner" ctrl+p
  box=$(wait_other_window "Vardel Cube" "$main")
  expect_keyboard "$box" "the check's message"
  is_top "$box" "the check's message"
  screenshot "$E2E_TMP/message.png"
  xdotool key Return
  wait_other_gone "$box"
  expect_keyboard "$owner" "window $owner after the message"
  # The program asks for the keyboard again for half a second after a dialog, if
  # the manager has handed it elsewhere; a window switch by xdotool (as by a
  # pager) within that time would look like the manager's.
  sleep 0.6
done

# ---- the save dialog above the tool windows; the keyboard back in the main window
focus_key "$main" ctrl+s
save=$(wait_window "W.*rfel Speichern")
expect_keyboard "$save" "the save dialog"
is_top "$save" "the save dialog"
xdotool key Escape
wait_other_gone "$save"
expect_keyboard "$main" "the main window after the save dialog"
sleep 0.6

# ---- minimised, then its shortcut once: shown normal, mapped and active.
# (openbox refuses to minimise a window without a minimise button.)
xdotool windowminimize "$view"
sleep 0.5
state=$(xprop -id "$view" WM_STATE | grep 'window state' || true)
echo "3D view after the minimise request: $state"
focus_key "$main" ctrl+a
# A view the manager did not minimise is hidden by the press: the second shows it.
grep -q Iconic <<<"$state" || { sleep 0.3; focus_key "$main" ctrl+a; }
sleep 0.5
xprop -id "$view" WM_STATE | grep -q 'window state: Normal' || fail "3D view: $(xprop -id "$view" WM_STATE)"
xprop -id "$view" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN && fail "3D view still hidden: $(xprop -id "$view" _NET_WM_STATE)"
xwininfo -id "$view" | grep -q IsViewable || fail "3D view not mapped"
expect_keyboard "$view" "the 3D view shown again"

# ---- "Zugfolge" and "Lösung" never over the net; "Zugfolge" over none of the open windows
# (the main window, the 3D view, the event log), "Lösung" not over it where "Zugfolge" was
read -r mx my mw mh < <(window_geometry "$main")
outer() {
  local x y w h left right top bottom
  read -r x y w h < <(window_geometry "$1")
  read -r left right top bottom < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
  echo "$((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))"
}
covers() {  # whether the "x y w h" areas $1 and $2 share a pixel
  local ax ay aw ah bx by bw bh
  read -r ax ay aw ah <<<"$1"
  read -r bx by bw bh <<<"$2"
  (( ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah ))
}
# the net lies in the main window's client area, the 436 x 371 below the menu bar
net="$mx $((my + mh - 371)) $mw 371"
placed=()
for entry in "ctrl+t Zugfolge" "ctrl+r Lösung"; do
  read -r key title <<<"$entry"
  focus_key "$main" "$key"
  id=$(wait_window "$title")
  expect_keyboard "$id" "'$title' shown by its shortcut"
  frame=$(outer "$id")
  covers "$frame" "$net" && fail "'$title' at $frame lies over the net at $net"
  read -r wx wy ww wh <<<"$frame"
  (( wx >= 0 && wy >= 0 && wx + ww <= 1280 && wy + wh <= 1024 )) || fail "'$title' at $frame is not wholly on the screen"
  placed+=("$frame")
done
for other in "$main" "$view" "$log"; do
  covers "${placed[0]}" "$(outer "$other")" && fail "'Zugfolge' at ${placed[0]} covers window $other at $(outer "$other")"
done
[ "${placed[0]}" != "${placed[1]}" ] || fail "'Zugfolge' and 'Lösung' both at ${placed[0]}"

# ---- the keyboard back where a command began, after all its dialogs: Speichern with its
# message, an Öffnen, an Öffnen that ends in the error box, each from "Zugfolge"
sequence=$(wait_window "Zugfolge")
printf '#\nw%s\n' 111111111222222222333333333444444444555555555666666666 >"$E2E_TMP/gut.cube"
printf '#\nw12x\n' >"$E2E_TMP/schlecht.cube"
from_sequence() {  # $1: key, $2: dialog title, $3: path, $4: title of the box after it, or nothing
  focus_key "$sequence" "$1"
  enter_path "$2" "$3"
  if [ -n "$4" ]; then
    box=$(wait_other_window "$4" "$main")
    expect_keyboard "$box" "the box after '$2'"
    xdotool key Return
    wait_other_gone "$box"
  fi
  expect_keyboard "$sequence" "'Zugfolge' after $1 and '$2'"
  sleep 0.6
}
from_sequence ctrl+s "W.*rfel Speichern" "$E2E_TMP/neu.cube" "Vardel Cube"
[ -s "$E2E_TMP/neu.cube" ] || fail "Speichern wrote no file"
from_sequence ctrl+o "einen W.*rfel Laden" "$E2E_TMP/gut.cube" ""
from_sequence ctrl+o "einen W.*rfel Laden" "$E2E_TMP/schlecht.cube" "Vardel Cube"
screenshot "$E2E_TMP/beside.png"
[ -n "${VARDEL_E2E_SHOTS:-}" ] && cp "$E2E_TMP/message.png" "$VARDEL_E2E_SHOTS/$wm-message.png" &&
  cp "$E2E_TMP/beside.png" "$VARDEL_E2E_SHOTS/$wm-beside.png"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "desktop session under $wm: ok"
