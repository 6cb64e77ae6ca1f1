#!/usr/bin/env bash
# The program on a virtual screen under a real window manager, as a user sees it: the
# splash without a frame or task-bar entry, centred; the main menu framed, with the
# program's name and icon; a second copy on the same data folder offset from the first.
# Pictures of the screen at each step go into SHOTS.
#   window_manager.sh ZANDREL PLFWRITE SCREEN_GRAB SHOTS
# Skipped (exit status 77) where the virtual screen, the window manager or the X tools
# are not installed.
set -euo pipefail
zandrel="$1" plfwrite="$2" grab="$3" shots="$4"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill -CONT "$p" 2>/dev/null; kill "$p" 2>/dev/null || true; done
  x_session_end
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL $*"
  for log in "$work"/*.log; do echo "--- $log"; cat "$log"; done
  exit 1
}
source "$here/x_session.sh"
x_session "$work"

mkdir -p "$work/data" "$shots"
rm -f "$shots"/*.png
(cd "$work/data" && "$plfwrite" --name "Acme Builder" PLF.KVD)
start_copy() {
  (cd "$work/data" && exec env QT_QPA_PLATFORM=xcb "$zandrel" >"$work/zandrel-$1.log" 2>&1) &
  pids+=($!)
}

# The program's windows the window manager has taken on. Any of them may be gone by the
# next query (the splash closes by itself): every query takes an empty answer calmly.
clients() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true; }
prop() { xprop -id "$1" $2 2>/dev/null || true; }  # $2: one or more property names
# Prints the ids of managed, viewable windows whose property `$1` holds `$2`.
windows_with() {
  for id in $(clients); do
    prop "$id" "$1" | grep -qF -- "$2" || continue
    { xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" && echo "$id"; } || true
  done
}
# x y width height of a window on the screen; empty when it is gone.
place() {
  { xwininfo -id "$1" 2>/dev/null || true; } |
    awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF}
         END{if (w != "") print x, y, w, h}'
}
# Top extent of the window manager's frame (its title bar).
frame_top() { prop "$1" _NET_FRAME_EXTENTS | grep -o '[0-9]*' | sed -n 3p; }
# The splash closes by itself three seconds after it opened, however late the screen
# showed it: the program is held still from the moment the window manager takes on its
# first window, and the splash is looked at while it stands still.
listed() { [ -n "$(clients)" ]; }
# The window manager has put the window on the screen and given it its frame.
taken_on() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable && prop "$1" _NET_FRAME_EXTENTS | grep -q =; }
menus_shown() { [ "$(windows_with _NET_WM_NAME '"Zandrel  Version 5.55b"' | wc -l)" -ge "$1" ]; }

start_copy 1
first="${pids[-1]}"
wait_for "the program ended before it showed a window" "$first" listed || fail "no splash"
kill -STOP "$first"
splash="$(clients | head -n1)"
wait_for "the window manager ended" "${x_session_pids[1]}" taken_on "$splash" || fail "no splash"
props="$(prop "$splash" "WM_CLASS _NET_WM_WINDOW_TYPE _NET_FRAME_EXTENTS")"
[[ "$props" == *_NET_WM_WINDOW_TYPE_SPLASH* ]] || fail "the program's first window is no splash: $props"
class="$(grep WM_CLASS <<<"$props" || true)" extents="$(grep _NET_FRAME_EXTENTS <<<"$props" || true)"
geometry="$(place "$splash")"
read -r x y w h <<<"$geometry"
"$grab" "$shots/1-splash.png"
kill -CONT "$first"
[[ "$class" == *'"zandrel", "Zandrel"'* ]] || fail "the splash is not the program's: $class"
top="$(echo "$extents" | grep -o '[0-9]*' | sed -n 3p)"
[ "${top:-0}" -eq 0 ] || fail "the splash has a frame: $extents"
centre=$((x + w / 2))
[ "$centre" -ge 636 ] && [ "$centre" -le 644 ] || fail "the splash is not centred: $x $y $w $h"
echo "splash: no frame, centred at $x,$y, ${w}x$h"

wait_for "the program ended" "$first" menus_shown 1 || fail "the main menu did not appear"
menu="$(windows_with _NET_WM_NAME '"Zandrel  Version 5.55b"' | head -n1)"
menu_framed() { local top; top="$(frame_top "$menu")"; [ "${top:-0}" -gt 0 ]; }
wait_for "the program ended" "$first" menu_framed || fail "the main menu has no title bar"
sleep 0.5  # let the window manager draw the frame before the picture
"$grab" "$shots/2-main-menu.png"
prop "$menu" WM_CLASS | grep -qF '"zandrel", "Zandrel"' || fail "the main menu's class: $(prop "$menu" WM_CLASS)"
icons="$(xprop -len 1000000 -id "$menu" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')"
for size in 16 32 48 256; do
  [[ "$icons" == *"Icon ($size x $size)"* ]] || fail "the main menu has no ${size}x$size icon: $icons"
done
read -r x1 y1 _ _ < <(place "$menu")
echo "main menu: framed (title bar $(frame_top "$menu") pixels) at $x1,$y1; icons $icons"

# A second copy on the same folder: its main menu stands below and right of the first's.
start_copy 2
wait_for "the second copy ended" "${pids[-1]}" menus_shown 2 || fail "the second copy's main menu did not appear"
second="$(windows_with _NET_WM_NAME '"Zandrel  Version 5.55b"' | grep -v "^$menu$" | head -n1)"
sleep 0.5
"$grab" "$shots/3-two-copies.png"
read -r x2 y2 _ _ < <(place "$second")
[ $((x2 - x1)) -ge 20 ] && [ $((y2 - y1)) -ge 20 ] ||
  fail "the second copy's main menu at $x2,$y2 is not offset from the first's at $x1,$y1"
echo "second copy: main menu at $x2,$y2"
