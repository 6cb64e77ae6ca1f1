#!/usr/bin/env bash
# The program installed as a desktop program, into a temporary prefix: the desktop entry
# passes the desktop's validator, the icon is there in every size, and the installed
# program starts from the desktop's menu in a fresh user data folder, which it prepares,
# reading the window definitions installed beside it.
#   install.sh BUILD
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

entry="$prefix/share/applications/zandrel.desktop"
command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed (desktop-file-utils)"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx "Exec=$prefix/bin/zandrel --user-data" "$entry" || fail "the entry does not start the installed program: $(grep Exec "$entry")"
grep -qx "Categories=Office;Finance;" "$entry" || fail "the entry's categories: $(grep Categories "$entry")"

# A PNG's width and height stand in bytes 16 to 23 of its header.
for size in 16 22 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x$size/apps/zandrel.png"
  [ -f "$icon" ] || fail "no ${size}x$size icon"
  read -r w h < <(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3 * 256 + $4, $7 * 256 + $8}')
  [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "the ${size}x$size icon is ${w}x$h"
done
[ -x "$prefix/bin/plfwrite" ] || fail "the branding tool is not installed"

# The installed definitions are the ones read: a title changed there shows.
sed -i 's/"Zandrel  Version 5.55b"/"Zandrel  Version 5.55b installed"/' "$prefix/share/zandrel/windows/VORNA036_RSC.json"
cat > "$prefix/start.scn" <<'SCN'
expect window ""
expect ?ProductName shows "Zandrel"
click
expect active "Zandrel  Version 5.55b installed"
press "Exit"
expect exit 0
SCN
mkdir "$prefix/home"
start() { env -u ZANDREL_DATA HOME="$prefix/home" XDG_DATA_HOME="$prefix/xdg" "$@"; }
start "$prefix/bin/zandrel" --user-data --scenario "$prefix/start.scn" > "$prefix/transcript.txt" ||
  { cat "$prefix/transcript.txt"; fail "the installed program did not run its scenario"; }
for file in PLF.KVD CONFIG.KVD; do
  [ -f "$prefix/xdg/zandrel/$file" ] || fail "the user data folder has no $file"
done
# Without XDG_DATA_HOME the data home is ~/.local/share; ZANDREL_DATA names another folder.
env -u XDG_DATA_HOME HOME="$prefix/home" "$prefix/bin/zandrel" --user-data --scenario "$prefix/start.scn" >/dev/null ||
  fail "the program did not start in ~/.local/share/zandrel"
[ -f "$prefix/home/.local/share/zandrel/PLF.KVD" ] || fail "no data folder in ~/.local/share"
ZANDREL_DATA="$prefix/elsewhere" "$prefix/bin/zandrel" --user-data --scenario "$prefix/start.scn" >/dev/null ||
  fail "the program did not start in \$ZANDREL_DATA"
[ -f "$prefix/elsewhere/PLF.KVD" ] || fail "no data folder at \$ZANDREL_DATA"
echo "installed and started from $prefix"
