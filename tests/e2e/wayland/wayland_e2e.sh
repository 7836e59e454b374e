#!/usr/bin/env bash
# The program on Wayland: under weston's headless backend on a socket and runtime folder of
# its own, with Qt's Wayland platform and no X server to fall back on, it signs in to the
# demo service, places a call from qvctl, and weston's own screenshot shows the window in
# its skin's shape (what lies outside the shape is the desktop behind it).
# Skips when weston or Qt's Wayland platform is missing. Screenshots go to $QV_E2E_SHOTS.
set -euo pipefail
stage=$1
skip() { echo "SKIP: $*"; exit 77; }
command -v weston >/dev/null || skip "weston is not installed"
command -v weston-screenshooter >/dev/null || skip "weston-screenshooter is not installed"
qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
ls "$qt_plugins"/platforms/libqwayland-*.so >/dev/null 2>&1 || skip "Qt's Wayland platform (qt6-wayland) is missing"
source_dir="$(cd "$(dirname "$0")/../../.." && pwd)"
work=$(mktemp -d)
shots="${QV_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
weston_pid=""
stop_program() {
  local pid
  for pid in $(pgrep -f "^$work/install/quorvinkestivane" || true); do kill "$pid" 2>/dev/null || true; done
}
cleanup() {
  stop_program
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  "$source_dir/scripts/demo-down" "$work/demo"
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  screenshot failure || true
  tail -n 20 "$work/weston.log" 2>/dev/null || true
  tail -n 30 "$work/install/log/trace.txt" 2>/dev/null || true
  exit 1
}
until_true() {  # seconds, command...
  local limit=$1; shift
  for _ in $(seq 1 $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

mkdir -p "$work/runtime" "$work/user" "$work/grab"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QV_USER_CONFIG_DIR="$work/user"
socket="qv-wayland-$$"
# A plain green desktop without a panel: whatever is not green is the program's.
background="#00ff00"
printf '[shell]\nbackground-color=0xff00ff00\npanel-position=none\n' > "$work/weston.ini"
# Pixman draws into memory, so the screenshooter has pixels to give; --debug lets it ask.
weston --config="$work/weston.ini" --backend=headless-backend.so --use-pixman --debug \
  --socket="$socket" --width=1024 --height=768 --idle-time=0 >"$work/weston.log" 2>&1 &
weston_pid=$!
until_true 10 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start"
# Only Wayland: no X server to fall back on.
unset DISPLAY
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland
# weston's screenshot of the whole output into $shots/$1.png (it names its own file).
screenshot() {
  rm -f "$work/grab"/*.png
  (cd "$work/grab" && weston-screenshooter) >/dev/null 2>&1 || return 1
  mv "$work/grab"/wayland-screenshot-*.png "$shots/$1.png"
}
pixel() {  # image x y: the colour there as #rrggbb
  convert "$1" -format "#%[hex:p{$2,$3}]" info: | cut -c1-7 | tr 'A-F' 'a-f'
}
desktop_ready() { screenshot 0-desktop && [ "$(pixel "$shots/0-desktop.png" 512 384)" = "$background" ]; }
until_true 10 desktop_ready || fail "weston's desktop was not drawn"

cp -r "$stage" "$work/install"
rm -rf "$work/install/demo/demo-state"
: > "$work/install/log/trace.txt"
"$source_dir/scripts/demo-up" "$work/install" "$work/demo" --set-up --remember demo demo1234 >/dev/null
# shellcheck disable=SC1091
. "$work/demo/demo.env"
cd "$work/install"
./qvsetup set "ASK PASSWORD" 0
trace_has() { grep -q -- "$1" log/trace.txt; }

echo "-- signed in on Wayland"
./qvkestu || fail "launcher ended with $?"
until_true 20 trace_has "Host: 127.0.0.1" || fail "no sign-in"
until_true 10 ./qvctl state || fail "the control socket does not answer"
grep -qi "xcb\|could not connect to display" log/trace.txt && fail "the program looked for X11"

echo "-- a call from qvctl"
./qvctl dial 1 4155550123
until_true 20 trace_has "call status : 4" || fail "the call did not connect"
trace_has "Connection failed" && fail "the call failed"
sleep 1.2  # the call time has ticked once on screen
screenshot 1-call-connected || fail "no screenshot of the call"

echo "-- the window shows its shape"
# The largest part of the screen that is not the desktop is the main window (the record
# window sits apart from it).
convert "$shots/1-call-connected.png" -fuzz 2% -fill black -opaque "$background" \
  -fill white +opaque black "$work/drawn.png"
read -r w h x y < <(convert "$work/drawn.png" -define connected-components:verbose=true \
  -connected-components 8 null: | awk '/srgb\(255,255,255\)|gray\(255\)|white/ {print $4, $2}' |
  sort -n | tail -n 1 | cut -d' ' -f2 | sed 's/[x+]/ /g')
echo "main window drawn in ${w}x${h} at ${x},${y}"
[ "${w:-0}" -ge 200 ] && [ "${h:-0}" -ge 300 ] || fail "no main window on the screenshot"
# A shaped window leaves its box's corners to the desktop; a plain rectangle covers them.
for corner in "$x $y" "$((x + w - 1)) $y" "$x $((y + h - 1))" "$((x + w - 1)) $((y + h - 1))"; do
  # shellcheck disable=SC2086
  [ "$(pixel "$shots/1-call-connected.png" $corner)" = "$background" ] ||
    fail "the window covers the desktop outside its shape at $corner"
done
[ "$(pixel "$shots/1-call-connected.png" $((x + w / 2)) $((y + h / 2)))" != "$background" ] ||
  fail "the window's middle shows the desktop"
./qvctl --timeout 20 hangup >/dev/null
until_true 10 sh -c "./qvctl state | grep -q idle" || fail "not idle after the call"
echo "ok"
