#!/usr/bin/env bash
# Save and open through the real dialogs and message boxes on a real X server.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}

start_program "$app"
folder="$E2E_TMP/cubes.d"   # a dot in the folder does not count as an extension
mkdir -p "$folder"

focus_key() { xdotool windowfocus --sync "$1"; xdotool key --clearmodifiers "${@:2}"; }

# the solved cube, saved under a name without a dot
focus_key "$main" ctrl+d
focus_key "$main" ctrl+s
enter_path "Würfel Speichern" "$folder/solved"
# the success message carries the application title, like the main window
for _ in $(seq 200); do
  [ "$(xdotool search --onlyvisible --name '^Vardel Cube$' | wc -l)" -ge 2 ] && break
  sleep 0.05
done
[ -f "$folder/solved.cube" ] || fail "no solved.cube was written"
data=$(sed -n 6p "$folder/solved.cube" | tr -d '\r')
[ "$data" = "w111111111222222222333333333444444444555555555666666666" ] || fail "data line is '$data'"
# On a loaded machine the message may be mapped a moment before it takes keys: Return again then.
for _ in 1 2 3; do
  for id in $(xdotool search --onlyvisible --name '^Vardel Cube$'); do
    [ "$id" = "$main" ] || { xdotool windowfocus --sync "$id"; xdotool key Return; }
  done
  for _ in $(seq 40); do
    [ "$(xdotool search --onlyvisible --name '^Vardel Cube$' | wc -l)" -eq 1 ] && break 2
    sleep 0.05
  done
done
[ "$(xdotool search --onlyvisible --name '^Vardel Cube$' | wc -l)" -eq 1 ] || fail "the success message did not close"

# empty the cube, then open the file again
focus_key "$main" ctrl+c
focus_key "$main" ctrl+o
enter_path "einen Würfel Laden" "$folder/solved.cube"

# the centre of each face grid shows that face's colour again
expect=("0,128,0" "128,128,128" "255,255,0" "0,0,255" "255,0,0" "255,255,255")
grids=("23 128" "120 225" "120 128" "216 128" "120 31" "313 128")
shot="$E2E_TMP/opened.png"
net_shows_solved() {
  screenshot "$shot"
  for f in 0 1 2 3 4 5; do
    read -r gx gy <<<"${grids[$f]}"
    got=$(pixel "$shot" $((x + gx + 2 + 31 + 15)) $((top + gy + 2 + 31 + 15)))
    [ "$got" = "${expect[$f]}" ] || { wrong="face $((f + 1)) shows $got after opening, expected ${expect[$f]}"; return 1; }
  done
}
for _ in $(seq 20); do net_shows_solved && break; sleep 0.1; done
net_shows_solved || fail "$wrong"
echo "cube files e2e: ok"
