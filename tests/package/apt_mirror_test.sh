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
# a comment inside the stanza
URIs: file:/srv/mirror/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: file:/srv/mirror/debian-security
Suites: bookworm-security
Components: main
S
check "deb822 stanza with two suites" file:/srv/mirror/debian

fresh deb822-disabled-first
cat >"$r/etc/apt/sources.list.d/a.sources" <<'S'
Types: deb-src
URIs: file:/srv/src/debian
Suites: bookworm

Enabled: no
Types: deb
URIs: file:/srv/off/debian
Suites: bookworm

Types: deb deb-src
URIs: file:/srv/on/debian file:/srv/second/debian
Suites: bookworm
S
check "deb822 skips deb-src and disabled stanzas" file:/srv/on/debian

fresh one-line
cat >"$r/etc/apt/sources.list" <<'S'
# deb file:/srv/commented/debian bookworm main
deb file:/srv/security/debian-security bookworm-security main
deb-src file:/srv/src/debian bookworm main
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] file:/srv/local/debian bookworm main contrib
S
check "sources.list with options, comments and other suites" file:/srv/local/debian

fresh list-d
echo "deb file:/srv/proxy/debian bookworm main" >"$r/etc/apt/sources.list.d/proxy.list"
check "sources.list.d/*.list" file:/srv/proxy/debian

fresh none
echo "deb file:/srv/old/debian bullseye main" >"$r/etc/apt/sources.list"
check "no source for bookworm" -

[ "$fails" = 0 ] || exit 1
echo "apt mirror test: ok"
