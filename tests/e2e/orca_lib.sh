# Debian's screen reader, orca, for the end-to-end tests: on the test's own Xvfb, D-Bus session and
# AT-SPI bus, speaking through speech-dispatcher's dummy module, every word in its debug file.
# Source it after lib.sh. It touches no process it did not start: not orca's own option to take over
# (which kills every orca of the user, a developer's own screen reader or a parallel test's).

# A home, configuration, runtime folder and settings store of the test's own, and the display and
# buses orca and the program share.
start_orca_session() {
  export HOME="$E2E_TMP/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  export XDG_RUNTIME_DIR="$E2E_TMP/runtime" GSETTINGS_BACKEND=memory
  mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # speech-dispatcher, started by orca, reads the user's configuration first: only the silent dummy voice.
  cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'CONF'
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
CONF
  start_xvfb
  start_accessibility_bus
  start_openbox
}

# Starts orca; its pid is in ORCA_PID, its words go to $ORCA_SPEECH.
start_orca() {
  local tool
  for tool in orca speech-dispatcher openbox dbus-launch xdotool; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
  done
  ORCA_SPEECH="$E2E_TMP/orca-debug.txt"
  # A copy of the orca script, changed in three places:
  # - it opens its debug file line-buffered (through Python's default buffer lines would come late);
  # - it does not refuse to start beside another orca of the same user: that one belongs to another
  #   session (a developer's desktop, a parallel test), this one is alone on the test's own buses;
  # - it calls itself by a name of its own: run by python3 from the test's folder, it is no process
  #   named "orca", which another orca taking over would kill.
  sed -e 's/debug\.debugFile = open(args\.debug_file, .w.)/debug.debugFile = open(args.debug_file, "w", buffering=1)/' \
      -e 's/^def otherOrcas():/def otherOrcas():\n    return []\n\ndef _machineOrcas():/' \
      -e "s/setProcessName('orca')/setProcessName('vardel-e2e-orca')/" \
    "$(command -v orca)" >"$E2E_TMP/orca"
  grep -q 'buffering=1' "$E2E_TMP/orca" && grep -q '^    return \[\]$' "$E2E_TMP/orca" &&
    grep -q "setProcessName('vardel-e2e-orca')" "$E2E_TMP/orca" ||
    fail "this orca starts differently; the test needs adapting"
  /usr/bin/python3 "$E2E_TMP/orca" --debug-file="$ORCA_SPEECH" >"$E2E_TMP/orca.log" 2>&1 &
  ORCA_PID=$!
  E2E_PIDS+=("$ORCA_PID")
  local _
  for _ in $(seq 200); do grep -q "SPEECH OUTPUT" "$ORCA_SPEECH" 2>/dev/null && break; sleep 0.1; done
  grep -q "SPEECH OUTPUT" "$ORCA_SPEECH" 2>/dev/null || fail "orca did not start: $(tail -n 5 "$E2E_TMP/orca.log")"
  # The speech server orca started for itself lives in the test's runtime folder; it ends with the test.
  local pidfile="$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" pid
  for _ in $(seq 50); do [ -s "$pidfile" ] && break; sleep 0.1; done
  if [ -s "$pidfile" ]; then
    pid=$(cat "$pidfile")
    # Only when it is the server of this runtime folder (a stale file could name any process).
    if tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -q speech-dispatcher &&
       [ "$(tr '\0' '\n' 2>/dev/null <"/proc/$pid/environ" | sed -n 's/^XDG_RUNTIME_DIR=//p')" = "$XDG_RUNTIME_DIR" ]; then
      E2E_PIDS+=("$pid")
    fi
  fi
}

# What orca has said since line $1 of its debug file, one utterance a line.
# (orca writes the text quoted, then its voice: "{...}", or "[{...}]" for a line of flat review).
said_since() { tail -n +"$1" "$ORCA_SPEECH" | sed -n "s/.*SPEECH OUTPUT: '\(.*\)' *\[\{0,1\}{.*/\1/p"; }
mark() { wc -l <"$ORCA_SPEECH"; }
# Waits up to $4 (10) seconds for orca to say something that matches the extended regular expression $2
# after line $1.
expect_said() {
  local from=$1 pattern=$2 what=$3 tries=$(( ${4:-10} * 10 )) _
  for _ in $(seq "$tries"); do
    said_since "$from" | grep -Eq -- "$pattern" && return 0
    sleep 0.1
  done
  echo "--- orca said:" >&2
  said_since "$from" >&2
  kill -0 "$ORCA_PID" 2>/dev/null || { echo "--- orca has ended:" >&2; tail -n 20 "$E2E_TMP/orca.log" >&2; tail -n 30 "$ORCA_SPEECH" >&2; }
  fail "$what: orca did not say /$pattern/"
}
# The same, but only telling whether it was said within a second.
expect_said_quietly() {
  local _
  for _ in $(seq 10); do
    said_since "$1" | grep -Eq -- "$2" && return 0
    sleep 0.1
  done
  return 1
}
# Presses keys one after another, then waits for the words.
keys_then() {
  local pattern=$1 what=$2 from k
  shift 2
  from=$(mark)
  for k in "$@"; do xdotool key "$k"; sleep 0.15; done
  expect_said "$from" "$pattern" "$what"
}
