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

fail() { echo "FAIL: $*" >&2; exit 1; }

# Starts Xvfb on the first free display from :90 on.
start_xvfb() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$E2E_TMP/xvfb.log" 2>&1 &
  E2E_PIDS+=($!)
  export DISPLAY=":$n"
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
  fail "Xvfb did not start on $DISPLAY"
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

# Waits until no mapped window has exactly this title.
wait_gone() {
  local title=$1
  for _ in $(seq 200); do
    [ -z "$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true)" ] && return 0
    sleep 0.05
  done
  fail "the window titled '$title' did not close"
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

# The colour of one pixel of a picture as "r,g,b".
pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
