#!/usr/bin/env bash
# The signed-in main window as a screen reader meets it: the whole program under Xvfb on a
# private D-Bus session with its own AT-SPI bus, signed in to the demo service; a pyatspi
# probe reads the keypad, presses keys through their actions and hears a call's states.
set -euo pipefail
stage=$1
if [ -z "${QV_UNDER_XVFB:-}" ]; then
  QV_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
if [ -z "${QV_UNDER_DBUS:-}" ]; then
  # The session bus starts the accessibility bus (at-spi-bus-launcher) when first asked.
  QV_UNDER_DBUS=1 exec dbus-run-session -- "$0" "$@"
fi
source_dir="$(cd "$(dirname "$0")/../../.." && pwd)"
work=$(mktemp -d)
cleanup() {
  pkill -f "$work/install/quorvinkestivane" 2>/dev/null || true
  "$source_dir/scripts/demo-down" "$work/demo"
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/runtime" "$work/user"
chmod 700 "$work/runtime"
cp -r "$stage" "$work/install"
rm -rf "$work/install/demo/demo-state"
: > "$work/install/log/trace.txt"
rm -f "$work/install/data/redial.dat"
export XDG_RUNTIME_DIR="$work/runtime" QV_USER_CONFIG_DIR="$work/user"
"$source_dir/scripts/demo-up" "$work/install" "$work/demo" --set-up --remember demo demo1234 >/dev/null
# shellcheck disable=SC1091
. "$work/demo/demo.env"
cd "$work/install"
./qvsetup set "ASK PASSWORD" 0

# What a desktop with a screen reader turned on sets: toolkits talk to the AT-SPI bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:true >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

fail() {
  echo "FAIL: $*"
  tail -n 40 log/trace.txt
  exit 1
}
until_true() {  # seconds, command...
  local limit=$1; shift
  for _ in $(seq 1 $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
trace_has() { grep -q -- "$1" log/trace.txt; }

echo "-- signed in through the launcher"
./qvkestu || fail "launcher ended with $?"
until_true 20 trace_has "Host: 127.0.0.1" || fail "no sign-in"
until_true 10 ./qvctl state || fail "the control socket does not answer"

echo "-- the window read, pressed and heard over AT-SPI"
# Debian's own Python: pyatspi comes as a Debian package.
timeout 90 /usr/bin/python3 "$source_dir/tests/e2e/a11y/a11y_probe.py" || fail "the accessibility probe failed"
until_true 10 trace_has "call status : 1" || fail "the call did not end"
echo "ok"
