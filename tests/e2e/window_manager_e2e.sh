#!/usr/bin/env bash
# Under a window manager (openbox): the windows' outer frames sit where the
# program puts them, and the tool windows stay above the main window.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

start_xvfb
start_openbox
start_app "$app"
main=$(wait_window "Vardel Cube")
sleep 0.5

frame=$(frame_corner "$main")
[ "$frame" = "337 189" ] || fail "the main window's frame is at ($frame), expected (337, 189)"

xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+a
view=$(wait_window "3D Ansicht")
sleep 0.5
frame=$(frame_corner "$view")
[ "$frame" = "444 201" ] || fail "the 3D window's frame is at ($frame), expected (444, 201)"

# A click into the main window raises it, yet the tool windows stay above it.
xdotool windowactivate --sync "$main"
xdotool key --clearmodifiers ctrl+e
turn=$(wait_window "Dreh-Formular")
sleep 0.3
read -r mx my _ _ < <(window_geometry "$main")
xdotool mousemove $((mx + 400)) $((my + 350)) click 1
sleep 0.5
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
position() { local i=0; for id in $stacking; do [ $((id)) -eq $(($1)) ] && { echo $i; return; }; i=$((i + 1)); done; echo -1; }
pm=$(position "$main"); pt=$(position "$turn"); pv=$(position "$view")
[ "$pm" -ge 0 ] && [ "$pt" -gt "$pm" ] && [ "$pv" -gt "$pm" ] ||
  fail "stacking bottom to top is '$stacking': main $pm, turn dialog $pt, 3D view $pv"
for id in "$turn" "$view"; do
  xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "window $id is not kept above"
done
echo "window manager e2e: ok"
