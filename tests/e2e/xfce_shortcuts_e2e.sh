#!/usr/bin/env bash
# Under xfwm4 with Xfce's default key bindings live (xfconfd on a bus of the
# test's own reads /etc/xdg's xfce4-keyboard-shortcuts.xml): Strg+F1 ... Strg+F4
# and Strg+F6 switch workspaces and never reach the program, so the scrambles
# and "next window" have second keys that do: Strg+Umschalt+F1 ... F4 and
# Strg+Bild ab / Strg+Bild auf.
source "$(dirname "$0")/lib.sh"
app=$(realpath "${1:?path to vardel-cube}")
export XDG_CACHE_HOME=${VARDEL_TEST_CACHE:-$(dirname "$app")/test-cache}
defaults=/etc/xdg/xfce4/xfconf/xfce-perchannel-xml/xfce4-keyboard-shortcuts.xml
[ -f "$defaults" ] || fail "Xfce's default key bindings ($defaults, libxfce4ui-common) are not installed"
command -v dbus-launch >/dev/null || fail "dbus-launch (dbus-x11) is not installed"
command -v xfconf-query >/dev/null || fail "xfconf-query (xfconf) is not installed"

mkdir -p "$E2E_TMP/home" && cd "$E2E_TMP/home"
export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/home/.config XDG_CONFIG_DIRS=/etc/xdg
start_xvfb
eval "$(dbus-launch --sh-syntax)"
E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
export DBUS_SESSION_BUS_ADDRESS
# The bus starts xfconfd on the first question; it ends with the bus.
[ "$(xfconf-query -c xfce4-keyboard-shortcuts -p '/xfwm4/default/<Primary>F2')" = workspace_2_key ] ||
  fail "xfconfd does not serve Xfce's default bindings"
for pid in $(pgrep -P "$DBUS_SESSION_BUS_PID" || true); do E2E_PIDS+=("$pid"); done
start_xfwm4
start_app "$app"
main=$(wait_window "Vardel Cube")
sleep 0.5
desktop() { xprop -root _NET_CURRENT_DESKTOP | sed 's/.*= //'; }
wait_desktop() {
  for _ in $(seq 60); do [ "$(desktop)" = "$1" ] && return 0; sleep 0.05; done
  fail "$2: the workspace is $(desktop), expected $1"
}
(( $(xprop -root _NET_NUMBER_OF_DESKTOPS | sed 's/.*= //') >= 4 )) || fail "xfwm4 has fewer than four workspaces"

# ---- the bindings are live: Strg+F2 goes to the second workspace, away from the program
xdotool windowactivate --sync "$main"
expect_keyboard "$main" "the main window"
xdotool key --clearmodifiers ctrl+F2
wait_desktop 1 "Strg+F2 under Xfce's bindings"
xdotool key --clearmodifiers ctrl+F1
wait_desktop 0 "Strg+F1 under Xfce's bindings"
xdotool windowactivate --sync "$main"
expect_keyboard "$main" "the main window back on its workspace"

# ---- the second keys reach the program: each scramble writes its turns to the log
read -r x y _ h < <(window_geometry "$main")
top=$((y + h - 371))
for level in 1 2 3 4; do
  xdotool windowactivate --sync "$main"
  expect_keyboard "$main" "the main window before Strg+Umschalt+F$level"
  xdotool key --clearmodifiers ctrl+d
  for _ in $(seq 40); do net_picture "$E2E_TMP/net.png"; uniform_faces "$E2E_TMP/net.png" && break; sleep 0.1; done
  uniform_faces "$E2E_TMP/net.png" || fail "Strg+D did not give the solved cube"
  xdotool key --clearmodifiers ctrl+shift+F$level
  # Level 4 may first wait for the solver's tables.
  scrambled=""
  for _ in $(seq 600); do
    net_picture "$E2E_TMP/net.png"
    uniform_faces "$E2E_TMP/net.png" || { scrambled=1; break; }
    sleep 0.1
  done
  [ -n "$scrambled" ] || fail "Strg+Umschalt+F$level did not scramble the cube"
  [ "$(desktop)" = 0 ] || fail "Strg+Umschalt+F$level changed the workspace to $(desktop)"
done

# ---- "next window": Strg+Bild ab and Strg+Bild auf, where Strg+F6 is Xfce's
xdotool windowactivate --sync "$main"
expect_keyboard "$main" "the main window before the event log"
xdotool key --clearmodifiers ctrl+l
log=$(wait_window "Ereignis Log")
expect_keyboard "$log" "the event log shown by Strg+L"
xdotool windowactivate --sync "$main"
expect_keyboard "$main" "the main window before Strg+Bild ab"
xdotool key --clearmodifiers ctrl+Next
expect_keyboard "$log" "the event log after Strg+Bild ab"
xdotool key --clearmodifiers ctrl+Prior
expect_keyboard "$main" "the main window after Strg+Bild auf"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "Xfce shortcuts: ok"
