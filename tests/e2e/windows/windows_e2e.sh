#!/usr/bin/env bash
# The windows and the tray as a person uses them, under Xvfb with trayer as the XEmbed tray
# host, clicked with xdotool: with "ICON HIDE" 1 the main window minimises into the tray
# and comes back where the user dragged it, from the tray menu (a real right click) and from
# a click on the tray icon; Sign out from the tray menu
# leaves the sign-in dialog waiting behind its own icon, a click on that icon brings it
# back, and Login signs in again. The program keeps running throughout.
# QV_E2E_SHOTS=DIR keeps the screenshots.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
QV_E2E_SCREEN=1024x768x24 e2e_under_xvfb "$@"
e2e_begin
e2e_install "$stage"
e2e_start_tray
e2e_demo_up --remember demo demo1234
cd "$work/install"
./qvsetup set "ICON HIDE" 1
# The remembered password goes with every call: no call prompt.
./qvsetup set "ASK PASSWORD" 0

still_running() { running || fail "the program ended ($1)"; }
# Window $1's place on the screen, as xdotool reads it ("x,y").
place() { xdotool getwindowgeometry "$1" | sed -n 's/^ *Position: \([0-9-]*,[0-9-]*\).*/\1/p'; }
hidden() { ! visible "$1"; }
main_title='^QuorvinKestivane$'
login_title='^QuorvinKestivane - Login$'
# Opens the tray menu with a real right click on icon $1 and chooses item $2 (0 first).
choose_from_tray_menu() {
  click_window "$1" 3
  local menu=""
  for _ in $(seq 1 50); do menu=$(open_menu); [ -n "$menu" ] && break; sleep 0.1; done
  [ -n "$menu" ] || fail "the tray menu did not open"
  shot "menu-$2"
  geometry "$menu"
  # Items are 22 pixels high below a 4-pixel margin (the separator comes after item 5).
  xdotool mousemove $((X + 40)) $((Y + 15 + $2 * 22))
  sleep 0.3
  shot "menu-$2-pointed"
  xdotool click 1
}

echo "-- signed in through the launcher"
./qvkestu || fail "launcher ended with $?"
until_true 30 visible "$main_title" || fail "no main window"
until_true 10 tray_icons || fail "no icon in the tray"
main=$(xdotool search --onlyvisible --name "$main_title" | head -n 1)
sleep 1
shot signed-in
echo "icons: $(tray_icons | tr '\n' ' ')"
icon=$(tray_icons | head -n 1)

echo "-- the tray menu takes clicks while the main window runs"
choose_from_tray_menu "$icon" 0
sleep 0.5
visible "$main_title" || fail "Restore hid the main window"

echo "-- minimised with ICON HIDE 1: hidden, only the tray icon stays"
before=$(place "$main")
[ -n "$before" ] || fail "no place for the main window"
geometry "$main"
# Its first place was picked before it took the skin's size: the skin still fits the screen.
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] ||
  fail "the main window at ${X},${Y} ${WIDTH}x${HEIGHT} hangs off the 1024x768 screen"
xdotool mousemove $((X + 232)) $((Y + 30)) click 1  # the skin's minimise button
until_true 5 hidden "$main_title" || fail "the main window did not hide"
sleep 1
still_running "after minimising"
shot minimised

echo "-- Restore from the tray menu: back where it was"
choose_from_tray_menu "$icon" 0
until_true 5 visible "$main_title" || fail "Restore did not bring the main window back"
sleep 0.5
still_running "after Restore"
shot restored
[ "$(place "$main")" = "$before" ] || fail "restored at $(place "$main"), hidden at $before"

echo "-- dragged by an empty spot of the skin to a place of the user's"
geometry "$main"
xdotool mousemove $((X + 150)) $((Y + 12)) mousedown 1 sleep 0.2 \
  mousemove_relative --sync -- -120 40 sleep 0.2 mousemove_relative -- -10 10 sleep 0.2 mouseup 1
sleep 0.5
[ "$(place "$main")" != "$before" ] || fail "the drag did not move the window"

echo "-- a click on the tray icon restores it too, at the dragged place"
before=$(place "$main")
geometry "$main"
xdotool mousemove $((X + 232)) $((Y + 30)) click 1
until_true 5 hidden "$main_title" || fail "the main window did not hide again"
sleep 0.5
click_window "$icon" 1
until_true 5 visible "$main_title" || fail "a click on the tray icon did not bring it back"
sleep 0.5
shot restored-by-icon
[ "$(place "$main")" = "$before" ] || fail "restored by the icon at $(place "$main"), hidden at $before"

echo "-- minimised during a call: the call and the program go on"
./qvctl dial 1 4155550123
until_true 20 grep -q "call status : 4" log/trace.txt || fail "the call did not connect"
until_true 5 visible "$main_title" || fail "the main window is not shown during the call"
geometry "$main"
xdotool mousemove $((X + 232)) $((Y + 30)) click 1
until_true 5 hidden "$main_title" || fail "the main window did not hide during the call"
sleep 1
still_running "after minimising during a call"
grep -q "call status : 5" log/trace.txt && fail "the call ended when the window hid"
choose_from_tray_menu "$icon" 0
until_true 5 visible "$main_title" || fail "Restore did not bring the main window back during the call"
shot restored-in-call
./qvctl --timeout 20 hangup >/dev/null
until_true 10 grep -q "call status : 1" log/trace.txt || fail "the call did not end"
sleep 1

echo "-- Sign out from the tray menu: the sign-in dialog waits behind its own icon"
choose_from_tray_menu "$icon" 1
until_true 10 visible "$login_title" || fail "no sign-in dialog after signing out"
shot signed-out
until_true 5 hidden "$login_title" || fail "the sign-in dialog did not go into the tray"
hidden "$main_title" || fail "the main window is still shown after signing out"
sleep 1.5
still_running "waiting in the tray"
icons=$(tray_icons) || fail "no tray icon while signed out"
[ "$(echo "$icons" | wc -l)" = 1 ] || fail "more than one icon while signed out: $icons"
shot in-tray
click_window "$icons" 1
until_true 5 visible "$login_title" || fail "a click on the icon did not bring the dialog back"
sleep 0.5
shot dialog-back

echo "-- signed in again from the dialog"
login=$(xdotool search --onlyvisible --name "$login_title" | head -n 1)
geometry "$login"
# The fields and Login as the dialog lays them out (DejaVu Sans, the default sans-serif).
xdotool mousemove $((X + 188)) $((Y + 79)) click 1 type demo
xdotool mousemove $((X + 188)) $((Y + 107)) click 1 type demo1234
shot typed
xdotool mousemove $((X + 177)) $((Y + 188)) click 1
until_true 20 visible "$main_title" || fail "no main window after signing in again"
sleep 1
still_running "after signing in again"
[ "$(trace_count "Host: 127.0.0.1")" = 2 ] || fail "not signed in twice"
icons=$(tray_icons) || fail "no tray icon after signing in again"
[ "$(echo "$icons" | wc -l)" = 1 ] || fail "more than one icon after signing in again: $icons"
shot signed-in-again

echo "-- Exit from the tray menu ends the program"
choose_from_tray_menu "$icons" 6
not_running() { ! running; }
until_true 10 not_running || fail "Exit from the tray menu did not end the program"
echo "ok"
