#!/usr/bin/env bash
# The installed program and its Debian package: install layout, launcher and software-centre
# entry, the file type, the manual page, the package's contents, dependencies and lintian's
# verdict, and a start of the installed program through its link from an unrelated working
# directory.
#   package_test.sh <build dir> <source dir> <program dir below the prefix> <project version> <link dir>
source "$(dirname "$0")/../e2e/lib.sh"
build=${1:?build dir}
src=${2:?source dir}
progdir=${3:?program dir below the prefix}
version=${4:?project version}
linkdir=${5:?folder of the link below the prefix}

icon_sizes=(16 32 48 64 128 256)
cursor_names=(left right up down tr tl)
have_cursors=0; [ -f "$src/tools/cursors.cmake" ] && have_cursors=1
have_icons=0; [ -f "$src/tools/pictures.cmake" ] && have_icons=1

# ---------------------------------------------------------------- cmake --install
prefix="$E2E_TMP/prefix"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; fail "cmake --install failed"; }

real="$prefix/$progdir/vardel-cube"
link="$prefix/$linkdir/vardel-cube"
[ -f "$real" ] && [ ! -L "$real" ] && [ -x "$real" ] || fail "no executable program at $progdir/vardel-cube"
[ -L "$link" ] || fail "$linkdir/vardel-cube is not a symbolic link"
target=$(readlink "$link")
case $target in /*) fail "$linkdir/vardel-cube points to the absolute path $target; a staged prefix breaks it" ;; esac
[ "$(realpath "$link")" = "$(realpath "$real")" ] || fail "$linkdir/vardel-cube -> $target, not to $progdir/vardel-cube"
[ "$(dirname "$(realpath "$link")")" != "$(realpath "$prefix/$linkdir")" ] || fail "the real program lies in $linkdir/"

if [ "$have_cursors" = 1 ]; then
  for c in "${cursor_names[@]}"; do
    [ -s "$prefix/$progdir/cursors/${c}_gn.cur" ] || fail "cursor ${c}_gn.cur is not installed beside the program"
  done
fi
desktop="$prefix/share/applications/vardel-cube.desktop"
metainfo="$prefix/share/metainfo/io.github.vardelcube.vardelcube.metainfo.xml"
[ -f "$desktop" ] || fail "desktop entry not installed"
[ -f "$metainfo" ] || fail "metainfo not installed"
[ -f "$prefix/share/doc/vardel-cube/copyright" ] || fail "licence not installed as share/doc/vardel-cube/copyright"
mimexml="$prefix/share/mime/packages/vardel-cube.xml"
manpage="$prefix/share/man/man6/vardel-cube.6.gz"
changelog="$prefix/share/doc/vardel-cube/changelog.gz"
[ -f "$mimexml" ] || fail "the file type is not installed as share/mime/packages/vardel-cube.xml"
[ -f "$manpage" ] || fail "the manual page is not installed as share/man/man6/vardel-cube.6.gz"
[ -f "$changelog" ] || fail "the changelog is not installed as share/doc/vardel-cube/changelog.gz"
if [ "$have_icons" = 1 ]; then
  for n in "${icon_sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${n}x${n}/apps/vardel-cube.png"
    [ -f "$icon" ] || fail "icon ${n}x${n} not installed"
    got=$(identify -format '%wx%h' "$icon")
    [ "$got" = "${n}x${n}" ] || fail "icon in ${n}x${n}/ is $got pixels"
  done
  # the scalable icon draws: rendered by librsvg, it is a 256-pixel picture with opaque pixels
  svg="$prefix/share/icons/hicolor/scalable/apps/vardel-cube.svg"
  [ -f "$svg" ] || fail "no scalable icon in hicolor/scalable/apps"
  xmllint --noout "$svg" || fail "the scalable icon is no well-formed XML"
  rsvg-convert -o "$E2E_TMP/svg.png" "$svg" || fail "librsvg cannot draw the scalable icon"
  [ "$(identify -format '%wx%h' "$E2E_TMP/svg.png")" = 256x256 ] || fail "the scalable icon is not 256 x 256"
  opaque=$(convert "$E2E_TMP/svg.png" -alpha extract -threshold 50% -format '%[fx:mean]' info:)
  awk -v o="$opaque" 'BEGIN { exit !(o > 0.3 && o < 0.9) }' || fail "the scalable icon covers $opaque of its square"
fi

# ---------------------------------------------------------------- launcher and software-centre entry
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
# pedantic: not even a note (an upper-case letter in the id is one)
appstreamcli validate --pedantic --no-net "$metainfo" >"$E2E_TMP/appstream.log" 2>&1 ||
  { cat "$E2E_TMP/appstream.log" >&2; fail "appstreamcli validate refuses the metainfo"; }
! grep -qE '^[EWIP]: ' "$E2E_TMP/appstream.log" ||
  { cat "$E2E_TMP/appstream.log" >&2; fail "appstreamcli validate --pedantic has remarks on the metainfo"; }
[ "$(basename "$metainfo" .metainfo.xml)" = "$(xmllint --xpath 'string(/component/id)' "$metainfo")" ] ||
  fail "the metainfo's file name is not its id"

key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
# the full path of the link: root's PATH has no games/ folder
[ "$(key Exec)" = "$prefix/$linkdir/vardel-cube %f" ] || fail "Exec is '$(key Exec)', expected $prefix/$linkdir/vardel-cube and %f"
[ "$(key MimeType)" = "application/x-vardel-cube;" ] || fail "MimeType is '$(key MimeType)'"
[ "$(key Name)" = "Vardel Cube" ] || fail "Name is '$(key Name)'"
[ "$(key Terminal)" = false ] || fail "Terminal is '$(key Terminal)'"
[ "$(key Categories)" = "Game;LogicGame;" ] || fail "Categories is '$(key Categories)'"
[ "$(key Icon)" = vardel-cube ] || fail "Icon is '$(key Icon)'"
grep -q '<launchable type="desktop-id">vardel-cube.desktop</launchable>' "$metainfo" ||
  fail "metainfo does not launch the installed desktop entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release entry for version $version"
grep -q '<image>[^<]*/docs/screenshots/main-window.png</image>' "$metainfo" ||
  fail "metainfo's screenshot is not the README's main-window screenshot"
for shot in $(sed -n 's|.*<image>[^<]*/docs/screenshots/\([^<]*\)</image>.*|\1|p' "$metainfo"); do
  [ -f "$src/docs/screenshots/$shot" ] || fail "the screenshot docs/screenshots/$shot is missing"
done
# the description tells what the program does today, in both languages
for said in solve undo notation "screen reader" CFOP "lösen" "rückgängig" Notation Bildschirmleser; do
  grep -qi -- "$said" "$metainfo" || fail "the metainfo's description does not mention '$said'"
done

grep -q '<mediatype>application/x-vardel-cube</mediatype>' "$metainfo" || fail "metainfo does not name the file type"

# ---------------------------------------------------------------- the file type and its default program
# The installed type beside the system's own types, built into a database of its own.
mime="$E2E_TMP/xdg/mime"
mkdir -p "$mime/packages" "$E2E_TMP/xdg/applications"
xmllint --noout "$mimexml" || fail "the MIME XML is not well-formed"
cp /usr/share/mime/packages/freedesktop.org.xml "$mimexml" "$mime/packages/"
XDG_DATA_DIRS="$E2E_TMP/xdg" update-mime-database "$mime" >"$E2E_TMP/mime.log" 2>&1 || { cat "$E2E_TMP/mime.log" >&2; fail "update-mime-database refuses the MIME XML"; }
[ ! -s "$E2E_TMP/mime.log" ] || { cat "$E2E_TMP/mime.log" >&2; fail "update-mime-database warns about the MIME XML"; }
grep -qx '50:application/x-vardel-cube:\*\.cube' "$mime/globs2" || fail "the database does not map *.cube to application/x-vardel-cube"
grep -q '<comment xml:lang="de">' "$mime/application/x-vardel-cube.xml" || fail "the file type has no German name"
cp "$desktop" "$E2E_TMP/xdg/applications/"
update-desktop-database "$E2E_TMP/xdg/applications" || fail "update-desktop-database refuses the desktop entry"
# A saved cube (any name ending in .cube) as a file manager looks it up, and the program it opens with.
xdg() { env XDG_DATA_HOME="$E2E_TMP/none" XDG_DATA_DIRS="$E2E_TMP/xdg" XDG_CONFIG_HOME="$E2E_TMP/none" XDG_CONFIG_DIRS="$E2E_TMP/none" "$@"; }
printf '#30.12.26 14:05:09\r\n#\nw%s\r\n' "$(printf '0%.0s' $(seq 54))" >"$E2E_TMP/Mein Würfel.cube"
type=$(xdg gio info -a standard::content-type "$E2E_TMP/Mein Würfel.cube" | sed -n 's/.*standard::content-type: //p')
[ "$type" = application/x-vardel-cube ] || fail "a saved cube is of type '$type', not application/x-vardel-cube"
handler=$(xdg xdg-mime query default application/x-vardel-cube 2>/dev/null)
[ "$handler" = vardel-cube.desktop ] || fail "the default program for application/x-vardel-cube is '$handler'"

# ---------------------------------------------------------------- the manual page
gzip -t "$manpage" || fail "the manual page is no gzip file"
LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$manpage" >"$E2E_TMP/man.txt" 2>"$E2E_TMP/man.err" ||
  fail "man cannot render the manual page: $(cat "$E2E_TMP/man.err")"
[ ! -s "$E2E_TMP/man.err" ] || fail "man warns about the manual page: $(cat "$E2E_TMP/man.err")"
for part in BEZEICHNUNG ÜBERSICHT BESCHREIBUNG OPTIONEN --help --version application/x-vardel-cube; do
  grep -q -- "$part" "$E2E_TMP/man.txt" || fail "the manual page lacks '$part'"
done
head -n 1 "$E2E_TMP/man.txt" | grep -q 'VARDEL-CUBE(6)' || fail "the manual page is not vardel-cube(6)"
tail -n 1 "$E2E_TMP/man.txt" | grep -q "Vardel Cube $version" || fail "the manual page is not of version $version"
# it lists what --help lists
for option in $("$real" --help | grep -oE '^  (-[a-zA-Z], )?--?[a-z-]*' | tr -d ',' ); do
  grep -q -- "$option" "$E2E_TMP/man.txt" || fail "the manual page does not describe $option"
done

# ---------------------------------------------------------------- the Debian package
cpack --config "$build/CPackConfig.cmake" -B "$E2E_TMP/deb" >"$E2E_TMP/cpack.log" 2>&1 ||
  { cat "$E2E_TMP/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$E2E_TMP/deb"/vardel-cube_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no vardel-cube_${version}_<arch>.deb"

[ "$(dpkg-deb -f "$deb" Package)" = vardel-cube ] || fail "package name is $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "package section is $(dpkg-deb -f "$deb" Section)"

dpkg-deb -c "$deb" | awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' >"$E2E_TMP/contents"
debprog="./usr/$progdir/vardel-cube"
expected=("./usr/$linkdir/vardel-cube -> $target" "$debprog"
          ./usr/share/applications/vardel-cube.desktop
          ./usr/share/mime/packages/vardel-cube.xml
          ./usr/share/man/man6/vardel-cube.6.gz
          ./usr/share/doc/vardel-cube/changelog.gz
          ./usr/share/icons/hicolor/scalable/apps/vardel-cube.svg
          ./usr/share/metainfo/io.github.vardelcube.vardelcube.metainfo.xml
          ./usr/share/doc/vardel-cube/copyright
          ./usr/share/vardel-cube/guide/README.md)
# the guide window's pictures, as the README names them
for picture in $(grep -o 'docs/screenshots/[a-z0-9-]*\.png' "$src/README.md" | sort -u); do
  expected+=("./usr/share/vardel-cube/guide/$picture")
done
if [ "$have_cursors" = 1 ]; then
  for c in "${cursor_names[@]}"; do expected+=("./usr/$progdir/cursors/${c}_gn.cur"); done
fi
if [ "$have_icons" = 1 ]; then
  for n in "${icon_sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${n}x${n}/apps/vardel-cube.png"); done
fi
for entry in "${expected[@]}"; do
  grep -qxF -- "$entry" "$E2E_TMP/contents" || fail "the package lacks '$entry'"
done
# the packaged launcher names the program where the package puts it
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/vardel-cube.desktop >"$E2E_TMP/deb.desktop" ||
  fail "cannot read the packaged desktop entry"
[ "$(sed -n 's/^Exec=//p' "$E2E_TMP/deb.desktop")" = "/usr/$linkdir/vardel-cube %f" ] ||
  fail "the packaged entry's Exec is '$(sed -n 's/^Exec=//p' "$E2E_TMP/deb.desktop")', not /usr/$linkdir/vardel-cube %f"
desktop-file-validate "$E2E_TMP/deb.desktop" || fail "desktop-file-validate refuses the packaged desktop entry"
# nothing from the build or test tree slips into the package
stray=$(grep -vE '/$|^\./usr/('"$linkdir"'/vardel-cube|'"$progdir"'/|share/(applications|metainfo|icons|mime/packages|man/man6|doc/vardel-cube|vardel-cube/guide)/)' \
        "$E2E_TMP/contents" || true)
[ -z "$stray" ] || fail "unexpected files in the package: $stray"

[ "$(dpkg-deb -f "$deb" Maintainer)" = "$(sed -n 's/^ -- \(.*>\)  .*/\1/p' "$src/packaging/changelog" | head -n 1)" ] ||
  fail "Maintainer '$(dpkg-deb -f "$deb" Maintainer)' is not the changelog's"
dpkg-deb -f "$deb" Maintainer | grep -qE '^[^<]+ <[^@ ]+@[^@ ]+\.[a-z]+>$' || fail "Maintainer has no mail address"
# the installed changelog is the repository's, and its newest entry is this version
[ "$(zcat "$changelog")" = "$(cat "$src/packaging/changelog")" ] || fail "the installed changelog is not packaging/changelog"
head -n 1 "$src/packaging/changelog" | grep -q "^vardel-cube ($version) " || fail "the changelog's newest entry is not version $version"

# lintian's verdict: no error and no warning (the remaining notes are explained in the README)
lintian_status=0
lintian --display-info "$deb" >"$E2E_TMP/lintian.log" 2>&1 || lintian_status=$?
grep -E '^[EW]: ' "$E2E_TMP/lintian.log" >&2 && fail "lintian reports errors or warnings on $(basename "$deb")"
[ "$lintian_status" = 0 ] || { cat "$E2E_TMP/lintian.log" >&2; fail "lintian failed with status $lintian_status"; }

# Depends, without version constraints, must be exactly what the program needs at run time
depends=$(dpkg-deb -f "$deb" Depends)
got=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | grep -v '^$' | sort -u | tr '\n' ' ')
want=$(printf '%s\n' libc6 libgcc-s1 libstdc++6 libqt6bluetooth6 libqt6core6 libqt6gui6 libqt6svg6 libqt6widgets6 libxcb1 \
                     qt6-translations-l10n fonts-dejavu-core fonts-comic-neue fonts-urw-base35 |
       sort -u | tr '\n' ' ')
[ "$got" = "$want" ] || fail "Depends: $depends
  packages: $got
  expected: $want"

# the files the program loads by name at run time come from packages in Depends
needs_package() {  # what file
  local owner
  owner=$(dpkg -S "$2" 2>/dev/null | head -n 1 | cut -d: -f1) || true
  [ -n "$owner" ] || fail "$1 ($2) belongs to no installed package"
  grep -qw -- "$owner" <<<"$got" || fail "$1 ($2) comes from $owner, which Depends does not name"
}
needs_package "the German Qt translation" "$(find /usr/share/qt6/translations -name qtbase_de.qm | head -n 1)"
needs_package "the xcb platform plugin" "$(find /usr/lib -path '*qt6/plugins/platforms/libqxcb.so' | head -n 1)"
needs_package "the cursor image plugin" "$(find /usr/lib -path '*qt6/plugins/imageformats/libqico.so' | head -n 1)"
# every stand-in font the windows ask for
fonts=$(sed -n 's/.*return {family, \(.*\)};.*/\1/p' "$src/ui/fonts.cpp" | grep -o '"[^"]*"' | tr -d '"' | sort -u)
[ -n "$fonts" ] || fail "found no stand-in font families in ui/fonts.cpp"
while read -r family; do
  [ "$(fc-match -f '%{family[0]}' "$family")" = "$family" ] || fail "font '$family' is not installed"
  needs_package "font '$family'" "$(fc-match -f '%{file}' "$family")"
done <<<"$fonts"

# ---------------------------------------------------------------- start through the link, elsewhere
elsewhere="$E2E_TMP/elsewhere"
mkdir -p "$elsewhere"
cd "$elsewhere"
start_xvfb
# the desktop entry's command, with %f left out as a launcher does when no file is given,
# started with root's PATH, which holds neither games/ nor the prefix
exec_cmd=$(key Exec | sed 's/ %f$//')
[ "$exec_cmd" = "$link" ] || fail "Exec '$exec_cmd' does not name $linkdir/vardel-cube"
PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin start_app strace -f -qq -e trace=openat -o "$E2E_TMP/open.log" "$exec_cmd"
window=$(wait_window "Vardel Cube")
sleep 0.3
# its window shows the installed icon
# (grep reads all of xprop's long output: with pipefail, an early exit of grep -q would fail the pipe.)
icon_shown() { [ "$(xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -c 'Icon (48 x 48)')" -ge 1 ]; }
for _ in $(seq 50); do icon_shown && break; sleep 0.1; done
icon_shown || fail "the installed program's window has no 48 x 48 icon: $(xprop -id "$window" _NET_WM_ICON | head -c 200)"
grep -E "\"$(realpath "$prefix")/([^\"]*/)?share/icons/hicolor/[0-9]+x[0-9]+/apps/vardel-cube.png\".* = [0-9]+$" "$E2E_TMP/open.log" >/dev/null ||
  fail "the installed program did not read its icons from share/icons/hicolor"
if [ "$have_cursors" = 1 ]; then
  # it looked for its cursors beside the real program, not beside the link, and found them
  for c in "${cursor_names[@]}"; do
    grep -E "\"$(realpath "$prefix/$progdir")/cursors/${c}_gn.cur\".* = [0-9]+$" "$E2E_TMP/open.log" >/dev/null ||
      fail "the installed program did not open cursors/${c}_gn.cur beside $progdir/vardel-cube"
  done
fi

echo "package test: ok ($(basename "$deb"))"
