#!/usr/bin/env bash
# The whole program in another language, under Xvfb with trayer and xdotool: started with
# "LANGID" 040a it signs in and shows the main window, the tray menu and the sign-in dialog
# in Spanish; an installer's notice that res0411.so arrived asks (in Spanish) whether to
# apply it, Yes restarts the main window, and the next pass shows everything in Japanese.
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
./qvsetup set "ASK PASSWORD" 0
./qvsetup set "LANGID" 040a

# The message box open now: our visible window other than the main window, the tray icons
# and the pop-up menus, which Qt titles like the main window.
open_box() {
  local main icons
  main=$(xdotool search --onlyvisible --name '^QuorvinKestivane$' | head -n 1)
  icons=$(tray_icons | tr '\n' ' ')
  for w in $(xdotool search --onlyvisible --class quorvinkestivane 2>/dev/null); do
    [ "$w" = "$main" ] && continue
    case " $icons " in *" $(printf '0x%x' "$w") "*) continue ;; esac
    geometry "$w"
    [ "$WIDTH" -gt 100 ] && { echo "$w $(xdotool getwindowname "$w")" >&2; echo "$w"; return 0; }
  done
  return 1
}
# Opens the tray menu, opens its "Settings" submenu (item 4) for the picture, and takes item
# $2 (0 first) of the pop-up itself.
tray_menu() {
  click_window "$1" 3
  local menu=""
  for _ in $(seq 1 50); do menu=$(open_menu); [ -n "$menu" ] && break; sleep 0.1; done
  [ -n "$menu" ] || fail "the tray menu did not open"
  geometry "$menu"
  xdotool mousemove $((X + 40)) $((Y + 15 + 4 * 22))
  sleep 0.8
  shot "$3-tray-menu"
  xdotool mousemove $((X + 40)) $((Y + 15 + $2 * 22))
  sleep 0.5
  xdotool click 1
}
# Opens the settings sheet from item $1 (0 first) of the tray menu's "Settings" submenu,
# pictures it as $2, and closes it.
settings_page() {
  local icon menu="" before
  icon=$(tray_icons | head -n 1) || fail "no tray icon"
  click_window "$icon" 3
  for _ in $(seq 1 50); do menu=$(open_menu); [ -n "$menu" ] && break; sleep 0.1; done
  [ -n "$menu" ] || fail "the tray menu did not open"
  before=$menu
  geometry "$menu"
  xdotool mousemove $((X + 40)) $((Y + 15 + 4 * 22))
  for _ in $(seq 1 50); do menu=$(open_menu); [ "$menu" != "$before" ] && break; sleep 0.1; done
  [ "$menu" != "$before" ] || fail "the Settings submenu did not open"
  geometry "$menu"
  xdotool mousemove $((X + 40)) $((Y + 15 + $1 * 22))
  sleep 0.3
  xdotool click 1
  local sheet=""
  for _ in $(seq 1 50); do sheet=$(open_box || true); [ -n "$sheet" ] && break; sleep 0.1; done
  [ -n "$sheet" ] || fail "no settings sheet"
  sleep 1
  shot "$2"
  xdotool windowactivate --sync "$sheet" 2>/dev/null || true
  xdotool key Escape
  sleep 0.5
}
# Signs out from the tray menu and pictures the sign-in dialog titled $1.
signed_out_dialog() {
  local icon
  icon=$(tray_icons | head -n 1) || fail "no tray icon"
  tray_menu "$icon" 1 "$2"
  until_true 10 visible "$1" || fail "no sign-in dialog titled '$1' after signing out"
  sleep 0.5
  shot "$2-sign-in"
}

stop_program() {
  local pid
  pid=$(pgrep -f "$work/install/quorvinkestivane" | head -n 1) || return 0
  kill "$pid"
  not_running() { ! running; }
  until_true 10 not_running || fail "the program did not end"
}

echo "-- Spanish from the start"
./qvkestu || fail "launcher ended with $?"
until_true 30 visible '^QuorvinKestivane$' || fail "no main window"
until_true 10 tray_icons || fail "no icon in the tray"
[ "$(trace_count 'language pack language/res040a.so')" = 1 ] || fail "the Spanish pack was not loaded"
sleep 1
shot es-main-window
settings_page 4 es-settings
tray_menu "$(tray_icons | head -n 1)" 0 es  # Restore

echo "-- a Japanese pack arrives: the question comes in Spanish, Yes restarts in Japanese"
./qvctl installed language res0411.so
question() { open_box; }
until_true 10 question || fail "no question about the new pack"
sleep 0.5
shot es-new-pack-question
# Yes is the box's default button.
xdotool windowactivate --sync "$(open_box)" 2>/dev/null || true
xdotool key Return
until_true 30 grep -q 'language pack language/res0411.so' log/trace.txt ||
  fail "the Japanese pack was not loaded after Yes"
[ "$(./qvsetup get LANGID)" = 0411 ] || fail "LANGID is not 0411 after Yes"
until_true 30 visible '^QuorvinKestivane$' || fail "no main window in Japanese"
sleep 1.5
shot ja-main-window
settings_page 4 ja-settings
signed_out_dialog '^QuorvinKestivane - ログイン$' ja
stop_program

echo "-- the sign-in dialog in Spanish"
./qvsetup set "LANGID" 040a
./qvkestu || fail "launcher ended with $?"
until_true 30 visible '^QuorvinKestivane$' || fail "no main window"
until_true 10 tray_icons || fail "no icon in the tray"
sleep 1
signed_out_dialog '^QuorvinKestivane - Iniciar sesión$' es
stop_program
echo "ok"
