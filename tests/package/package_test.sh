#!/usr/bin/env bash
# The installed program and its Debian package: install layout, launcher and software-centre
# entry, the package's contents and dependencies, and a start of the installed program through
# its bin/ link from an unrelated working directory.
#   package_test.sh <build dir> <source dir> <program dir below the prefix> <project version>
source "$(dirname "$0")/../e2e/lib.sh"
build=${1:?build dir}
src=${2:?source dir}
progdir=${3:?program dir below the prefix}
version=${4:?project version}

icon_sizes=(16 32 48 64 128 256)
cursor_names=(left right up down tr tl)
have_cursors=0; [ -f "$src/tools/cursors.cmake" ] && have_cursors=1
have_icons=0; [ -f "$src/tools/pictures.cmake" ] && have_icons=1

# ---------------------------------------------------------------- cmake --install
prefix="$E2E_TMP/prefix"
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 ||
  { cat "$E2E_TMP/install.log" >&2; fail "cmake --install failed"; }

real="$prefix/$progdir/vardel-cube"
link="$prefix/bin/vardel-cube"
[ -f "$real" ] && [ ! -L "$real" ] && [ -x "$real" ] || fail "no executable program at $progdir/vardel-cube"
[ -L "$link" ] || fail "bin/vardel-cube is not a symbolic link"
target=$(readlink "$link")
case $target in /*) fail "bin/vardel-cube points to the absolute path $target; a staged prefix breaks it" ;; esac
[ "$(realpath "$link")" = "$(realpath "$real")" ] || fail "bin/vardel-cube -> $target, not to $progdir/vardel-cube"
[ "$(dirname "$(realpath "$link")")" != "$(realpath "$prefix/bin")" ] || fail "the real program lies in bin/"

if [ "$have_cursors" = 1 ]; then
  for c in "${cursor_names[@]}"; do
    [ -s "$prefix/$progdir/cursors/${c}_gn.cur" ] || fail "cursor ${c}_gn.cur is not installed beside the program"
  done
fi
desktop="$prefix/share/applications/vardel-cube.desktop"
metainfo="$prefix/share/metainfo/io.github.vardelcube.VardelCube.metainfo.xml"
[ -f "$desktop" ] || fail "desktop entry not installed"
[ -f "$metainfo" ] || fail "metainfo not installed"
[ -f "$prefix/share/doc/vardel-cube/copyright" ] || fail "licence not installed as share/doc/vardel-cube/copyright"
if [ "$have_icons" = 1 ]; then
  for n in "${icon_sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${n}x${n}/apps/vardel-cube.png"
    [ -f "$icon" ] || fail "icon ${n}x${n} not installed"
    got=$(identify -format '%wx%h' "$icon")
    [ "$got" = "${n}x${n}" ] || fail "icon in ${n}x${n}/ is $got pixels"
  done
fi

# ---------------------------------------------------------------- launcher and software-centre entry
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"
appstreamcli validate --no-net "$metainfo" >"$E2E_TMP/appstream.log" 2>&1 ||
  { cat "$E2E_TMP/appstream.log" >&2; fail "appstreamcli validate refuses the metainfo"; }

key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
[ "$(key Exec)" = vardel-cube ] || fail "Exec is '$(key Exec)', expected the bare program name"
[ "$(key Name)" = "Vardel Cube" ] || fail "Name is '$(key Name)'"
[ "$(key Terminal)" = false ] || fail "Terminal is '$(key Terminal)'"
[ "$(key Categories)" = "Game;LogicGame;" ] || fail "Categories is '$(key Categories)'"
[ "$(key Icon)" = vardel-cube ] || fail "Icon is '$(key Icon)'"
grep -q '<launchable type="desktop-id">vardel-cube.desktop</launchable>' "$metainfo" ||
  fail "metainfo does not launch the installed desktop entry"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release entry for version $version"
grep -q '<image>[^<]*/docs/screenshots/main-window.png</image>' "$metainfo" ||
  fail "metainfo's screenshot is not the README's main-window screenshot"
[ -f "$src/docs/screenshots/main-window.png" ] || fail "the screenshot docs/screenshots/main-window.png is missing"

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
expected=("./usr/bin/vardel-cube -> $target" "$debprog"
          ./usr/share/applications/vardel-cube.desktop
          ./usr/share/metainfo/io.github.vardelcube.VardelCube.metainfo.xml
          ./usr/share/doc/vardel-cube/copyright)
if [ "$have_cursors" = 1 ]; then
  for c in "${cursor_names[@]}"; do expected+=("./usr/$progdir/cursors/${c}_gn.cur"); done
fi
if [ "$have_icons" = 1 ]; then
  for n in "${icon_sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${n}x${n}/apps/vardel-cube.png"); done
fi
for entry in "${expected[@]}"; do
  grep -qxF -- "$entry" "$E2E_TMP/contents" || fail "the package lacks '$entry'"
done
# nothing from the build or test tree slips into the package
stray=$(grep -vE '/$|^\./usr/(bin/vardel-cube|'"$progdir"'/|share/(applications|metainfo|icons|doc/vardel-cube)/)' \
        "$E2E_TMP/contents" || true)
[ -z "$stray" ] || fail "unexpected files in the package: $stray"

# Depends, without version constraints, must be exactly what the program needs at run time
depends=$(dpkg-deb -f "$deb" Depends)
got=$(tr ',' '\n' <<<"$depends" | sed 's/(.*)//; s/ //g' | grep -v '^$' | sort -u | tr '\n' ' ')
want=$(printf '%s\n' libc6 libgcc-s1 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 \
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
# the desktop entry's command, found on PATH as a launcher would find it
exec_cmd=$(key Exec)
[ "$(PATH="$prefix/bin:$PATH" command -v "$exec_cmd")" = "$link" ] || fail "Exec '$exec_cmd' does not reach bin/vardel-cube"
PATH="$prefix/bin:$PATH" start_app strace -f -qq -e trace=openat -o "$E2E_TMP/open.log" "$exec_cmd"
wait_window "Vardel Cube" >/dev/null
sleep 0.3
if [ "$have_cursors" = 1 ]; then
  # it looked for its cursors beside the real program, not beside the link, and found them
  for c in "${cursor_names[@]}"; do
    grep -E "\"$(realpath "$prefix/$progdir")/cursors/${c}_gn.cur\".* = [0-9]+$" "$E2E_TMP/open.log" >/dev/null ||
      fail "the installed program did not open cursors/${c}_gn.cur beside $progdir/vardel-cube"
  done
fi

echo "package test: ok ($(basename "$deb"))"
