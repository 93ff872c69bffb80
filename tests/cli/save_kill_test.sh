#!/usr/bin/env bash
# A save killed at each of its system calls in turn: strace kills the saving
# process on entry to the n-th call of each system call, for every n that is
# a call of the save (from the probe's marking getppid to its exit). After
# each kill the file must open as the old cube or the new one (and, opened
# as the old, hold no hidden data line of the new), a hard link
# must still be one file, and the next save must succeed and leave no
# temporary file. Both ways are covered: a new file renamed over the old one,
# and the old file overwritten in place (hard links, a folder the saver may
# not write, a full disk), over files shorter, as long and longer than the
# new one.
set -uo pipefail
probe=${1:?path to save_probe}
full_disk=${2:-}  # "--full-disk": the inner run, in a mount namespace of its own
command -v strace >/dev/null || { echo "strace is missing (scripts/setup.sh test installs it)" >&2; exit 1; }
# LeakSanitizer cannot stop the world of a process that strace traces: in a
# sanitized build the probe leaves the leak check out.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
tmp=$(mktemp -d)
export TMPDIR=$tmp
trap 'umount "$tmp/disk" 2>/dev/null; chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

old_digits=$(printf '2%.0s' $(seq 54))
new_digits=111111111222222222333333333444444444555555555666666666
new_line=w$new_digits
box=$tmp/box
if [ -n "$full_disk" ]; then
  # A small tmpfs that only this namespace sees, filled up after each case is laid out.
  mkdir "$tmp/disk"
  mount -t tmpfs -o size=64k tmpfs "$tmp/disk" || { echo "save kill test: no tmpfs for the full disk (skipped)"; exit 0; }
  box=$tmp/disk/box
fi

# The program's own file of the old cube, as long as the new one will be.
"$probe" save "$tmp/ours.cube" "$old_digits" >/dev/null || { echo "the probe cannot save" >&2; exit 1; }

# Each case lays out $box anew; the save goes to $box/a.cube.
fresh() { rm -rf "$box" "$tmp/disk/filler"; mkdir "$box"; chmod 755 "$box"; }
# On the full disk every block the case left free is taken.
laid_out() { [ -z "$full_disk" ] || cat /dev/zero >"$tmp/disk/filler" 2>/dev/null; }
link_b() { ln "$box/a.cube" "$box/b.cube"; }
case_new() { fresh; }
case_replace() { fresh; cp "$tmp/ours.cube" "$box/a.cube"; }
case_same_length() { fresh; cp "$tmp/ours.cube" "$box/a.cube"; link_b; }
case_shorter() { fresh; printf '#kurz\nw%s\n' "$old_digits" >"$box/a.cube"; link_b; }
# The fault: a longer file whose data line lies past the new file's end.
case_data_line_in_tail() {
  fresh
  { for k in $(seq 12); do printf '#eine lange Kopfzeile, Nummer %s\n' "$k"; done; cat "$tmp/ours.cube"; } >"$box/a.cube"
  link_b
}
# Two data lines in the tail, the last one counts; a "w" inside a line at the cut.
case_two_in_tail() {
  fresh
  { printf '#%s' "$(printf 'x%.0s' $(seq 155))"; printf 'wwww\n'; printf 'w%s\r\n' "$new_digits"; printf '#\r\nw%s\r\n#Ende\n' "$old_digits"; } >"$box/a.cube"
  link_b
}
# The data line first, a long tail of comments.
case_comment_tail() {
  fresh
  { printf 'w%s\r\n' "$old_digits"; for k in $(seq 20); do printf '#Bemerkung mit w und W, Zeile %s\n' "$k"; done; } >"$box/a.cube"
  link_b
}
# A data line whose digits cross the first page boundary.
case_across_a_page() {
  fresh
  { yes '#abcdefghijklmnop' | head -c 4058; printf '\nw%s\r\n' "$old_digits"; } >"$box/a.cube"
  link_b
}
# A folder the saver may not write: the file is the saver's, the folder root's.
case_locked_folder() {
  fresh
  cp "$tmp/ours.cube" "$box/a.cube"
  chown 65534:65534 "$box/a.cube"
}

runs=0
# check_case NAME WAY [RUNNER...]: WAY is what the save prints when it is not killed.
check_case() {
  local name=$1 way=$2; shift 2
  local runner=("$@")
  "case_$name"
  laid_out
  local before
  before=$("$probe" open "$box/a.cube" 2>/dev/null)
  [ -e "$box/a.cube" ] || before="missing"
  local old_copies
  old_copies=$(grep -ac "^$new_line" "$box/a.cube" 2>/dev/null) || true
  local inode
  # One save traced to learn its system calls.
  local said
  said=$(strace -f -qq -o "$tmp/trace" -- "${runner[@]}" "$probe" save "$box/a.cube" "$new_digits" 2>"$tmp/err")
  [ "$said" = "$way" ] || { fail "$name: the save said '$said' ($(cat "$tmp/err")), expected '$way'"; return; }
  [ "$("$probe" open "$box/a.cube")" = "$new_line" ] || fail "$name: the untouched save does not open as the new cube"
  # Each call from the probe's getppid on (the save and the exit) as the n-th
  # call of its name: "name first last".
  local calls
  calls=$(sed -E 's/^[0-9]+ +//' "$tmp/trace" | grep -E '^[a-z_0-9]+\(' | sed -E 's/\(.*//' |
    awk '$1 == "getppid" { started = 1 } { seen[$1]++; if (started && !($1 in first)) first[$1] = seen[$1] }
         END { for (name in first) print name, first[name], seen[name] }')
  [ -n "$calls" ] || { fail "$name: no getppid marks the save in the trace"; return; }
  local syscall from to n
  while read -r syscall from to; do
    for n in $(seq "$from" "$to"); do
      "case_$name"
      laid_out
      inode=$(stat -c %i "$box/a.cube" 2>/dev/null)
      # strace ends as its tracee did; a child shell keeps bash from saying "Killed".
      bash -c 'strace -f -qq -o /dev/null -e "inject=$0:signal=KILL:when=$1" -- "${@:2}"; echo $? >"$TMPDIR/status"' \
        "$syscall" "$n" "${runner[@]}" "$probe" save "$box/a.cube" "$new_digits" >/dev/null 2>"$tmp/err"
      local status at="$name, killed at $syscall #$n"
      status=$(cat "$tmp/status")
      runs=$((runs + 1))
      local opens
      opens=$("$probe" open "$box/a.cube" 2>/dev/null)
      [ -e "$box/a.cube" ] || opens="missing"
      case $status in
        0) [ "$opens" = "$new_line" ] || fail "$at: the save ended well but the file opens as '$opens'" ;;
        137) [ "$opens" = "$before" ] || [ "$opens" = "$new_line" ] ||
          fail "$at: the file opens as '$opens', neither the old '$before' nor the new cube" ;;
        *) fail "$at: the save ended with $status: $(cat "$tmp/err")" ;;
      esac
      if [ "$opens" = "$before" ] && [ "$before" != "$new_line" ] && [ -e "$box/a.cube" ]; then
        local copies
        copies=$(grep -ac "^$new_line" "$box/a.cube") || true
        [ "$copies" -le "${old_copies:-0}" ] || fail "$at: opens as the old cube with the new one hidden in it (a torn file)"
      fi
      if [ -e "$box/b.cube" ]; then
        [ "$(stat -c %i "$box/a.cube")" = "$inode" ] && [ "$(stat -c %i "$box/b.cube")" = "$inode" ] ||
          fail "$at: the hard link was broken"
      fi
      # The next save finds whatever the kill left and takes its place.
      "${runner[@]}" "$probe" save "$box/a.cube" "$new_digits" >/dev/null 2>"$tmp/err" ||
        fail "$at: the next save failed: $(cat "$tmp/err")"
      [ "$("$probe" open "$box/a.cube")" = "$new_line" ] || fail "$at: the next save did not give the new cube"
      [ -z "$(find "$box" -name '.vardel-*.tmp')" ] || fail "$at: a temporary file stayed after the next save"
    done
  done <<<"$calls"
}

if [ -n "$full_disk" ]; then
  # Nothing beside the old file can be written: every save goes in place.
  check_case replace "in place"
  check_case data_line_in_tail "in place"
  check_case across_a_page "in place"
  [ "$fails" = 0 ] || { echo "$fails of $runs killed saves on the full disk failed" >&2; exit 1; }
  echo "save kill test, full disk: $runs killed saves, each left the old or the new cube"
  exit 0
fi

check_case new replaced
check_case replace replaced
check_case same_length "in place"
check_case shorter "in place"
check_case data_line_in_tail "in place"
check_case two_in_tail "in place"
check_case comment_tail "in place"
check_case across_a_page "in place"
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  check_case locked_folder "in place" setpriv --reuid=65534 --regid=65534 --clear-groups
else
  echo "save kill test: the locked folder needs root (skipped)"
fi

if [ "$(id -u)" = 0 ] && command -v unshare >/dev/null; then
  unshare --mount --propagation private bash "$0" "$probe" --full-disk || fail "the saves on a full disk"
else
  echo "save kill test: the full disk needs root (skipped)"
fi

[ "$fails" = 0 ] || { echo "$fails of $runs killed saves failed" >&2; exit 1; }
echo "save kill test: $runs killed saves, each left the old or the new cube"
