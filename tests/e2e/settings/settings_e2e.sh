#!/usr/bin/env bash
# The whole program under Xvfb, signed in to the demo service: the skin's settings menu opens
# the settings sheet at its General page, and a network type chosen on the Network page
# reaches the voice engine. With SHOTS=folder the pages are saved as pictures there.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_install "$stage"
e2e_demo_up --remember demo demo1234
cd "$work/install"
./qvsetup set "NETWORK TYPE" 0

window_named() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }
shot() {  # name: the settings frame as a picture, when asked for
  [ -n "${SHOTS:-}" ] || return 0
  mkdir -p "$SHOTS"
  import -window "$(window_named Settings)" "$SHOTS/$1.png"
}
# Clicks the point x,y of a window.
click_in() {
  xdotool mousemove --window "$1" "$2" "$3" sleep 0.2 click 1
}

echo "-- signed in"
./qvkestu || fail "launcher ended with $?"
until_true 20 ./qvctl state || fail "the control socket does not answer"
until_true 20 window_named QuorvinKestivane || fail "no main window"
main=$(window_named QuorvinKestivane)
sleep 1

echo "-- the skin's settings menu opens the sheet at General"
# The settings element of the function group (quorvingreen: 174,524-225,572) drops its
# menu below it, one row every 16 pixels from 582: General, Sound, Network, ...
open_from_menu() {  # row
  click_in "$main" 199 548
  sleep 0.5
  click_in "$main" 199 $((582 + 16 * $1))
}
open_from_menu 0
until_true 10 window_named Settings || fail "the settings sheet did not open"
sheet=$(window_named Settings)
sleep 0.5
shot general
hidden() { [ -z "$(window_named Settings)" ]; }

echo "-- Escape hides it; the menu brings it back at the page of the row"
xdotool key Escape
until_true 5 hidden || fail "Escape did not hide the sheet"
open_from_menu 1
until_true 10 window_named Settings || fail "the sheet did not come back"
[ "$(window_named Settings)" = "$sheet" ] || fail "a second sheet was made"
sleep 0.5
shot sound
xdotool key Escape
until_true 5 hidden || fail "Escape did not hide the sheet"
open_from_menu 2
until_true 10 window_named Settings || fail "the sheet did not come back"
sleep 0.5
shot network

echo "-- a network type chosen and confirmed reaches the engine"
trace_has "network type 3" && fail "network type 3 before it was chosen"
click_in "$sheet" 39 160   # "I am behind a firewall"
click_in "$sheet" 240 605  # OK
until_true 5 hidden || fail "OK did not hide the sheet"
until_true 10 trace_has "network type 3: SIP over TCP" || fail "the engine did not get type 3"
[ "$(./qvsetup get "NETWORK TYPE")" = 3 ] || fail "NETWORK TYPE is not 3"
echo ok
