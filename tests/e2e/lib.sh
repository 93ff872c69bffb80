# Shared pieces of the end-to-end tests: a private Xvfb, windows, pixels.
# Source it; it sets DISPLAY and cleans up on exit.
set -euo pipefail

E2E_TMP=$(mktemp -d)
E2E_PIDS=()

e2e_cleanup() {
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$E2E_TMP/app.log" ]; then echo "--- the program's output:" >&2; tail -n 30 "$E2E_TMP/app.log" >&2; fi
  exit 1
}

# Starts Xvfb on a display it picks itself (-displayfd), so two tests, or a
# server still shutting down, never share a number. Its screen is 1280 x 1024
# unless E2E_SCREEN names another size ("1920x1200").
start_xvfb() {
  local fifo="$E2E_TMP/displayfd" n=""
  mkfifo "$fifo"
  # -noreset: the server would otherwise reset when xdpyinfo, its only client, leaves,
  # and refuse the program that connects during the reset.
  Xvfb -displayfd 3 -noreset -screen 0 "${E2E_SCREEN:-1280x1024}x24" -nolisten tcp 3>"$fifo" >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  read -r -t 20 n <"$fifo" || true
  [ -n "$n" ] || fail "Xvfb did not start: $(tail -n 5 "$E2E_TMP/xvfb.log")"
  export DISPLAY=":$n"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
  fail "Xvfb did not answer on $DISPLAY"
}

# Starts the program on the real X server; its pid is in APP_PID.
start_app() {
  QT_QPA_PLATFORM=xcb "$@" >"$E2E_TMP/app.log" 2>&1 &
  APP_PID=$!
  E2E_PIDS+=("$APP_PID")
}

# Waits for a mapped window with exactly this title and prints its id.
wait_window() {
  local title=$1 id
  for _ in $(seq 200); do
    id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.05
  done
  fail "no window titled '$title' appeared"
}

# Starts Xvfb and the program and waits for the main window. Sets main (its id),
# x and y (its top-left corner) and top (the top of the client area below the menu bar).
start_program() {
  start_xvfb
  start_app "$1"
  main=$(wait_window "Vardel Cube")
  sleep 0.3
  local h
  read -r x y _ h < <(window_geometry "$main")
  top=$((y + h - 371))
}

# Whether, within about $2 seconds, no mapped window has exactly the title $1.
gone_within() {
  local title=$1 tries=$(( ${2:-10} * 20 ))
  for _ in $(seq "$tries"); do
    [ -z "$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true)" ] && return 0
    sleep 0.05
  done
  return 1
}

# Waits until no mapped window has exactly this title.
wait_gone() { gone_within "$1" 10 || fail "the window titled '$1' did not close"; }

# Types a path into the file dialog titled $1 and accepts it. A slow machine
# can drop keys that arrive before the dialog is ready, so it tries again.
enter_path() {
  local title=$1 path=$2 dialog
  for _ in 1 2 3; do
    dialog=$(wait_window "$title")
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 5 "$path"
    xdotool key Return
    gone_within "$title" 5 && return 0
  done
  fail "the dialog '$title' did not take the path $path"
}

# Ids of all mapped top-level windows.
mapped_windows() {
  xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do
    if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then echo "$id"; fi
  done
}

# "x y width height" of a window in root coordinates.
window_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}'
}

screenshot() { import -window root "$1"; }

# Waits until the screen's pixel at (px, py) shows the colour $3 ("r,g,b"): a
# loaded machine may draw late. $4 says what is checked when it fails.
expect_pixel() {
  local px=$1 py=$2 want=$3 what=$4 got=""
  for _ in $(seq 30); do
    screenshot "$E2E_TMP/expect.png"
    got=$(pixel "$E2E_TMP/expect.png" "$px" "$py")
    [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "$what: the pixel at ($px, $py) shows $got, expected $want"
}

# The colour of one pixel of a picture as "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# Starts openbox on the display and waits until it manages windows.
start_openbox() {
  openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  fail "openbox did not start: $(tail -n 5 "$E2E_TMP/openbox.log")"
}

# The outer frame of a managed window as "x y": its client's corner less the frame extents.
frame_corner() {
  local x y left top
  read -r x y _ _ < <(window_geometry "$1")
  read -r left _ top _ < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
  echo "$((x - ${left:-0})) $((y - ${top:-0}))"
}

# Starts xfwm4 (without its compositor) and waits until it manages windows.
start_xfwm4() {
  xfwm4 --compositor=off --sm-client-disable >"$E2E_TMP/xfwm4.log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { sleep 0.3; return 0; }
    sleep 0.05
  done
  fail "xfwm4 did not start: $(tail -n 5 "$E2E_TMP/xfwm4.log")"
}

# Starts the window manager named $1: openbox or xfwm4.
start_window_manager() {
  case $1 in
    openbox) start_openbox ;;
    xfwm4) start_xfwm4 ;;
    *) fail "unknown window manager $1" ;;
  esac
}

# The ids the window manager lists, bottom to top, in decimal.
stacking_order() {
  xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g' | tr ' ' '\n' | grep . | while read -r id; do echo $((id)); done
}

# The window the manager calls active, in decimal (0 for none).
active_window() {
  local id
  id=$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//')
  echo $((id))
}

# The X input focus, in decimal.
input_focus() { echo $(($(xdotool getwindowfocus))); }

# Waits until the window $1 is the manager's active window and has the X input focus; $2 says whose.
expect_keyboard() {
  local want=$(($1))
  for _ in $(seq 60); do
    [ "$(active_window)" = "$want" ] && [ "$(input_focus)" = "$want" ] && return 0
    sleep 0.05
  done
  fail "$2 does not have the keyboard: active window $(active_window), focus $(input_focus), expected $want"
}

# Waits for a mapped window titled exactly $1 other than the windows $2... and prints its id.
wait_other_window() {
  local title=$1 id known
  shift
  for _ in $(seq 200); do
    for id in $(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true); do
      known=0
      for k in "$@"; do [ $((id)) -eq $((k)) ] && known=1; done
      [ $known = 0 ] && { echo "$id"; return 0; }
    done
    sleep 0.05
  done
  fail "no second window titled '$title' appeared"
}

# A session bus and an accessibility bus of our own (at-spi2-core), so no desktop's screen
# reader or bus sees or disturbs the test. Needs dbus-launch (dbus-x11); exports
# DBUS_SESSION_BUS_ADDRESS, and everything it starts ends with the test.
start_accessibility_bus() {
  local launcher=/usr/libexec/at-spi-bus-launcher registry=/usr/libexec/at-spi2-registryd launcher_pid bus_up="" pid
  [ -x "$launcher" ] && [ -x "$registry" ] || fail "at-spi2-core is not installed"
  command -v dbus-launch >/dev/null || fail "dbus-launch (dbus-x11) is not installed"
  eval "$(dbus-launch --sh-syntax)"
  E2E_PIDS+=("$DBUS_SESSION_BUS_PID")
  export DBUS_SESSION_BUS_ADDRESS
  "$launcher" --launch-immediately >"$E2E_TMP/a11y-bus.log" 2>&1 &
  launcher_pid=$!
  E2E_PIDS+=("$launcher_pid")
  for _ in $(seq 200); do
    if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | grep -q unix; then
      bus_up=1
      break
    fi
    sleep 0.05
  done
  [ -n "$bus_up" ] || fail "the accessibility bus did not start: $(tail -n 5 "$E2E_TMP/a11y-bus.log")"
  # the bus's own dbus-daemon ends with the test too
  for pid in $(pgrep -P "$launcher_pid" || true); do E2E_PIDS+=("$pid"); done
  "$registry" >"$E2E_TMP/registry.log" 2>&1 &
  E2E_PIDS+=($!)
}

# A picture of the main window's client area (the net, 436 x 371) into the PNG file $1;
# needs x and top from start_program.
net_picture() {
  screenshot "$E2E_TMP/screen-for-net.png"
  convert "$E2E_TMP/screen-for-net.png" -crop "436x371+$x+$top" +repage "$1"
}

# Whether every face of the net in the picture $1 shows one colour: a solved
# cube, wherever its centres stand.
uniform_faces() {
  local left top c ref
  for corner in "120 31" "23 128" "120 128" "216 128" "313 128" "120 225"; do
    read -r left top <<<"$corner"
    ref=""
    for cx in 0 1 2; do
      for cy in 0 1 2; do
        c=$(pixel "$1" $((left + 17 + 30 * cx)) $((top + 17 + 30 * cy)))
        [ -z "$ref" ] && ref=$c
        [ "$c" = "$ref" ] || return 1
      done
    done
  done
}
