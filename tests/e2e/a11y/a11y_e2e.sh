#!/usr/bin/env bash
# The signed-in program as a screen reader meets it: the whole program under Xvfb on a
# private D-Bus session with its own AT-SPI bus, signed in to the demo service; a pyatspi
# probe reads the keypad, presses keys through their actions and hears a call's states, then
# opens the settings menu and chooses its first row through their actions, then reads the
# settings sheet's pages and controls by name and closes it with its Cancel.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
if [ -z "${QV_UNDER_DBUS:-}" ]; then
  # The session bus starts the accessibility bus (at-spi-bus-launcher) when first asked.
  QV_UNDER_DBUS=1 exec dbus-run-session -- "$0" "$@"
fi
e2e_begin
e2e_install "$stage"
e2e_demo_up --remember demo demo1234
cd "$work/install"
./qvsetup set "ASK PASSWORD" 0

# What a desktop with a screen reader turned on sets: toolkits talk to the AT-SPI bus.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:true >/dev/null
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

echo "-- signed in through the launcher"
./qvkestu || fail "launcher ended with $?"
until_true 20 trace_has "Host: 127.0.0.1" || fail "no sign-in"
until_true 10 ./qvctl state || fail "the control socket does not answer"

echo "-- the window read, pressed and heard over AT-SPI"
# Debian's own Python: pyatspi comes as a Debian package.
timeout 90 /usr/bin/python3 "$source_dir/tests/e2e/a11y/a11y_probe.py" || fail "the accessibility probe failed"
until_true 10 trace_has "call status : 1" || fail "the call did not end"

echo "-- the settings menu opened and chosen over AT-SPI"
# No mouse: the Settings list's press opens its menu, the first row's press opens the
# sheet at its General page.
timeout 60 /usr/bin/python3 "$source_dir/tests/e2e/a11y/a11y_probe.py" settings-menu ||
  fail "the settings menu probe failed"
echo "-- the settings sheet read over AT-SPI"
until_true 10 xdotool search --onlyvisible --name '^Settings$' || fail "the settings sheet did not open"
timeout 60 /usr/bin/python3 "$source_dir/tests/e2e/a11y/a11y_probe.py" settings ||
  fail "the settings sheet probe failed"
echo "ok"
