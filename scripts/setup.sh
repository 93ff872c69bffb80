#!/usr/bin/env bash
# Installs the Debian packages Vardel Cube needs; packages already there are skipped.
#   setup.sh run    what building and running the program needs
#   setup.sh test   that, plus what the test suite needs
set -euo pipefail

mode=${1:-run}
run_packages=(cmake g++ make pkg-config libxcb1-dev qt6-base-dev qt6-svg-dev qt6-connectivity-dev qt6-translations-l10n fonts-dejavu-core fonts-comic-neue fonts-urw-base35)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-utils imagemagick
               desktop-file-utils appstream dpkg-dev file strace clang libclang-rt-14-dev
               libx11-dev libxfixes-dev libxdamage-dev openbox at-spi2-core python3-pyatspi dbus-x11
               orca speech-dispatcher xfwm4 lintian acl attr librsvg2-bin groff-base man-db
               shared-mime-info xdg-utils libglib2.0-bin libxml2-utils nlohmann-json3-dev adwaita-qt6
               xfconf libxfce4ui-common xclip
               python3-dbus python3-gi)

wanted=("${run_packages[@]}")
[ "$mode" = test ] && wanted+=("${test_packages[@]}")
# The interop test runs an npm package under Node.js; a Node.js from elsewhere that brings npm will do.
if [ "$mode" = test ] && ! { command -v node && command -v npm; } >/dev/null 2>&1; then wanted+=(nodejs npm); fi

missing=()
for p in "${wanted[@]}"; do
  if [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null)" != installed ]; then missing+=("$p"); fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#wanted[@]} packages are installed"
  exit 0
fi

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "setup: installing ${missing[*]}"
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
