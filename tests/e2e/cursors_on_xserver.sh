#!/usr/bin/env bash
# On a real X server the grids show the generated arrows in turn mode and the standard arrow in paint mode.
source "$(dirname "$0")/lib.sh"
app=${1:?path to vardel-cube}
probe=${2:?path to cursor_probe}

start_program "$app"

# the pointer over cell (cx, cy) of the centre face; prints what the server shows
cursor_at() {
  xdotool mousemove $((x + 120 + 2 + 31 * $1 + 15)) $((top + 128 + 2 + 31 * $2 + 15))
  sleep 0.2
  "$probe"
}

read -r w ch hx hy opaque green dark hash < <(cursor_at 1 1)
[ "$green" -eq 0 ] || fail "paint mode shows a green cursor ($w x $ch, $green green pixels)"

xdotool windowfocus --sync "$main"
xdotool key --clearmodifiers ctrl+d   # turn mode
declare -A seen
for cell in "0 0" "1 1" "2 1" "0 1" "0 2"; do
  read -r cx cy <<<"$cell"
  read -r w ch hx hy opaque green dark hash < <(cursor_at "$cx" "$cy")
  [ "$w x $ch" = "32 x 32" ] || fail "cell ($cx, $cy): cursor is $w x $ch, expected the 32 x 32 arrow"
  [ "$hx $hy" = "16 16" ] || fail "cell ($cx, $cy): hot spot at ($hx, $hy), expected the arrow's centre"
  [ "$green" -gt 40 ] && [ "$dark" -gt 20 ] || fail "cell ($cx, $cy): $green green and $dark dark pixels, not a green arrow with its outline"
  seen["$hash"]=1
done
# up, turning right, right, left, down: five different pictures
[ "${#seen[@]}" -eq 5 ] || fail "expected five different arrows, saw ${#seen[@]}"
echo "cursors on the X server: ok"
