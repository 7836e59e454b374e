#!/usr/bin/env bash
# tel: links through the installed desktop handler, under Xvfb against the demo service and
# the sipp gateway: the first link starts the program through its launcher, a second one
# clicked at the sign-in dialog is kept and dialled after sign-in; while that call's prompt
# is open a third is refused as busy; the dial key ends the call.
set -euo pipefail
stage=$(cd "$1" && pwd)
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
# Installed as a user installs it, with the desktop's link handler.
install="$work/data/QuorvinKestivane"
e2e_on_exit 'pkill -f "^$install/quorvinkestivane"'
e2e_on_exit '"$source_dir/scripts/demo-down" "$work/demo" >/dev/null 2>&1'
mkdir -p "$work/data"
# The installer's settings and link handler go to this run's folders, not the machine's.
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  QV_MACHINE_CONFIG_DIR="$work/demo/machine"
QV_BUILD_DIR=$(realpath --relative-to="$source_dir" "$(dirname "$stage")") \
  "$source_dir/scripts/install-user" >/dev/null
: > "$install/log/trace.txt"
"$source_dir/scripts/demo-up" "$install" "$work/demo" --set-up >/dev/null
# shellcheck disable=SC1091
. "$work/demo/demo.env"
cd "$install"

# A link as the desktop opens it: the Exec line of the installed handler, %u the link.
click_link() {
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "$XDG_DATA_HOME/applications/quorvinkestivane-dial.desktop")
  eval "${exec_line//%u/\"$1\"}"
}
# The visible dialog titled $1 (the main window shares the program's name but is no dialog).
dialog_window() {
  local window
  for window in $(xdotool search --onlyvisible --name "^$1\$"); do
    xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
      { echo "$window"; return 0; }
  done
  return 1
}
main_window() {
  local window
  for window in $(xdotool search --onlyvisible --name '^QuorvinKestivane$'); do
    xprop -id "$window" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
      { echo "$window"; return 0; }
  done
  return 1
}
# Keys to a window: focus it, then xdotool's command.
keys_to() {
  local window=$1
  shift
  [ -n "$window" ] || return 1
  xdotool windowfocus --sync "$window"
  xdotool "$@"
}

echo "-- a link while the program is not running starts it"
out=$(click_link "tel:+1-415-555-0123") || fail "the handler failed: $out"
echo "$out"
[[ $out == *"kept until sign-in"* ]] || fail "the first link was not kept"
until_true 20 dialog_window "QuorvinKestivane - Login" || fail "no sign-in dialog"
{ ./qvctl state || true; } | grep -q "signed out" || fail "state does not say signed out"

echo "-- a link clicked at the sign-in dialog is kept"
out=$(click_link "tel:+1-212-555-0199") || fail "the handler failed at the sign-in dialog: $out"
[[ $out == *"kept until sign-in"* ]] || fail "the second link was not kept: $out"
shot 1-sign-in-dialog

echo "-- after sign-in the kept number is dialled (its prompt asks the password)"
login=$(dialog_window "QuorvinKestivane - Login")
keys_to "$login" key Return          # the empty user ID takes the focus
keys_to "$login" type demo
keys_to "$login" key Return          # then the empty password
keys_to "$login" type demo1234
keys_to "$login" key Return
until_true 30 trace_has "Host: 127.0.0.1" || fail "no sign-in"
until_true 20 trace_has "dial 1 2125550199 (kept from before sign-in)" ||
  fail "the kept number was not dialled"
trace_has "dial 1 4155550123 replaced" || fail "the first link was not replaced by the second"
until_true 10 dialog_window QuorvinKestivane || fail "no call prompt"

echo "-- another link while the prompt is open is refused as busy"
./qvctl state | grep -q busy || fail "state is not busy while the prompt is open"
if out=$(click_link "tel:+44-20-7946-0958" 2>&1); then fail "a dial over the open prompt went through: $out"; fi
echo "$out"
[[ $out == *"busy"* ]] || fail "the refusal does not say busy"
sleep 0.5
prompt=$(dialog_window QuorvinKestivane) || fail "the prompt went away"
shot 2-busy-over-the-prompt

echo "-- the prompt's call connects and the dial key ends it"
keys_to "$prompt" key Return         # focus to the empty password
keys_to "$prompt" type demo1234
keys_to "$prompt" key Return
until_true 20 trace_has "call status : 4" || fail "the call did not connect"
grep -q "2125550199" data/redial.dat || fail "the redial file lacks the kept number"
grep -q "2079460958" log/trace.txt && grep -q "2079460958" data/redial.dat &&
  fail "the refused number was dialled"
shot 3-connected
keys_to "$(main_window)" key Return
until_true 20 trace_has "call status : 1" || fail "the dial key did not end the call"
./qvctl state | grep -q idle || fail "not idle after the call"
shot 4-ended
echo "ok"
