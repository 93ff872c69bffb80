#!/usr/bin/env bash
# The mirror clean_install.sh makes its tree from: taken from apt's own sources, in both formats.
set -uo pipefail
source "$(dirname "$0")/../../scripts/apt_mirror.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0

# case <name> <expected mirror or -> ; the tree is made in $r before
check() {
  local got
  got=$(debian_mirror bookworm "$r" 2>/dev/null) || got=-
  [ "$got" = "$2" ] || { echo "FAIL: $1: got '$got', expected '$2'" >&2; fails=$((fails + 1)); }
}
fresh() { r="$tmp/$1"; mkdir -p "$r/etc/apt/sources.list.d"; }

fresh deb822
cat >"$r/etc/apt/sources.list.d/debian.sources" <<'S'
Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://mirror.example.net/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://mirror.example.net/debian-security
Suites: bookworm-security
Components: main
S
check "deb822 stanza with two suites" http://mirror.example.net/debian

fresh deb822-disabled-first
cat >"$r/etc/apt/sources.list.d/a.sources" <<'S'
Types: deb-src
URIs: http://src.example.net/debian
Suites: bookworm

Enabled: no
Types: deb
URIs: http://off.example.net/debian
Suites: bookworm

Types: deb deb-src
URIs: http://on.example.net/debian http://second.example.net/debian
Suites: bookworm
S
check "deb822 skips deb-src and disabled stanzas" http://on.example.net/debian

fresh one-line
cat >"$r/etc/apt/sources.list" <<'S'
# deb http://commented.example.net/debian bookworm main
deb http://security.example.net/debian-security bookworm-security main
deb-src http://src.example.net/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://local.example.net/debian bookworm main contrib
S
check "sources.list with options, comments and other suites" http://local.example.net/debian

fresh list-d
echo "deb http://proxy.example.net:3142/debian bookworm main" >"$r/etc/apt/sources.list.d/proxy.list"
check "sources.list.d/*.list" http://proxy.example.net:3142/debian

fresh none
echo "deb http://old.example.net/debian bullseye main" >"$r/etc/apt/sources.list"
check "no source for bookworm" -

[ "$fails" = 0 ] || exit 1
echo "apt mirror test: ok"
