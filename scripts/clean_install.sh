#!/usr/bin/env bash
# Installs the built .deb into a fresh minimal Debian 12 tree (debootstrap) and
# starts the program there on a private Xvfb, as on a machine that has nothing
# else. Needs root and Debian's package archive; takes a minute or two.
#   clean_install.sh [build folder]   (default: build-test)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-test}")
[ "$(id -u)" -eq 0 ] || { echo "clean_install: run as root (debootstrap and chroot)"; exit 2; }
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -q debootstrap
source tests/e2e/lib.sh
source scripts/apt_mirror.sh
mirror=$(debian_mirror bookworm) || fail "this machine's apt has no source for Debian 12 (bookworm) to make the tree from"
root="$E2E_TMP/root"

echo "clean_install: packing the .deb"
(cd "$build" && cpack -G DEB -B "$E2E_TMP/deb" >"$E2E_TMP/cpack.log" 2>&1)
deb=$(ls "$E2E_TMP"/deb/vardel-cube_*.deb)

echo "clean_install: making a minimal Debian 12 in $root from $mirror"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$E2E_TMP/debootstrap.log"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"

start_xvfb
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mount -t proc proc "$root/proc"
# The tree is removed only once nothing of the host is mounted inside it.
unmount() {
  umount "$root/tmp/.X11-unix" "$root/proc" 2>/dev/null || true
  if grep -q " $root/" /proc/mounts; then
    echo "clean_install: $root still has mounts; left in place" >&2
    E2E_TMP=/nonexistent
  fi
  e2e_cleanup
}
trap unmount EXIT

echo "clean_install: apt-get install ./$(basename "$deb")"
chroot "$root" bash -c "apt-get update -q >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -q /tmp/$(basename "$deb")" >"$E2E_TMP/apt.log" 2>&1 \
  || { tail -n 30 "$E2E_TMP/apt.log"; fail "the package did not install"; }

echo "clean_install: starting the desktop entry's command"
command=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/vardel-cube.desktop")
# Root's PATH, which lacks /usr/games: the entry names the program by its full path.
command=${command% %f}
chroot "$root" env DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c "cd / && $command" >"$E2E_TMP/app.log" 2>&1 &
E2E_PIDS+=($!)
wait_window "Vardel Cube" >/dev/null
echo "clean_install: the window is up; the package brings everything it needs"
