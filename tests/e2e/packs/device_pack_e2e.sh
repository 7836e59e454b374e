#!/usr/bin/env bash
# The usbhandset device pack in the whole program under Xvfb, fed recorded key events
# through a FIFO: the handset's digits and hook dial a call through the sipp gateway and
# hang it up, and its hook takes a call from a sipp caller. Then the installers' notices
# (a device pack, a skin, a name that is a path) and, at the end, the update hand-over:
# with "NEWVERSION" 999 the updater of "UPDATER PATH" starts after the program ended.
# Screenshots go to $QV_E2E_SHOTS when it is set.
set -euo pipefail
stage=$1
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=../e2e_lib.sh
source "$here/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
scenarios="$source_dir/demo/gateway"

mkdir -p "$work/updater"
e2e_install "$stage"
e2e_demo_up --remember demo demo1234
cd "$work/install"
[ -f device/usbhandset.so ] || { echo "FAIL: device/usbhandset.so is not staged"; exit 1; }
./qvsetup set "ASK PASSWORD" 0
./qvsetup set "DND" 0
./qvsetup set "COUNTRY CODE" 1
./qvsetup set "USEEVENTDEVICE" 1
./qvsetup set "EVENTDEVICE" usbhandset
# The handset: a FIFO the pack reads as its event source.
mkfifo "$work/handset"
export QV_HANDSET_EVENTS="$work/handset"

trace_count() { grep -c -- "$1" log/trace.txt || true; }
at_least() { [ "$(trace_count "$1")" -ge "$2" ]; }
press() { "$here/handset_events.py" "$@" > "$work/handset"; }
windows() { xdotool search --onlyvisible --name '^QuorvinKestivane$' 2>/dev/null | wc -l; }
box_open() { [ "$(windows)" -ge 2 ]; }
box_closed() { [ "$(windows)" -le 1 ]; }
idle() { ./qvctl state | grep -q idle; }
busy() { ./qvctl state | grep -q busy; }
# Closes the message box up now with its default button.
close_box() {
  local w
  for w in $(xdotool search --onlyvisible --name '^QuorvinKestivane$'); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$HEIGHT" -lt 400 ] && break
  done
  xdotool mousemove --window "$w" 20 20 key Return
  until_true 5 box_closed || fail "the message box did not close"
}

echo "-- signed in, the handset pack active"
./qvkestu || fail "launcher ended with $?"
until_true 20 trace_has "Host: 127.0.0.1" || fail "no sign-in"
until_true 10 ./qvctl state || fail "the control socket does not answer"
until_true 10 trace_has "usbhandset: using $work/handset" || fail "the pack did not open its event source"
until_true 10 trace_has "incoming calls on UDP port" || fail "not listening for calls"
port=$(sed -n 's/.*incoming calls on UDP port \([0-9]*\).*/\1/p' log/trace.txt | tail -n 1)

echo "-- the handset's digits and hook dial through the gateway"
press 4 1 5 5 5 5 0 1 2 3
sleep 0.5
shot 1-digits-from-handset
press hook
until_true 20 trace_has "call status : 4" || fail "the call dialled from the handset did not connect"
trace_has "4155550123" || fail "the handset's number is not the one dialled"
shot 2-connected-from-handset
busy || fail "no call in progress"
press hook
until_true 10 idle || fail "the hook did not hang up"
shot 3-hung-up-from-handset

echo "-- the hook takes an incoming call"
connected=$(trace_count "call status : 4")
sipp -sf "$scenarios/incoming_uac.xml" "127.0.0.1:$port" -i 127.0.0.1 -p "$(free_port)" \
  -mp "$(free_port)" -m 1 -d 3000 -nostdin -timeout 30 -timeout_error \
  -trace_err -error_file "$work/sipp-in.err" >/dev/null 2>&1 &
caller=$!
until_true 10 box_open || fail "no answer question for the incoming call"
shot 4-ringing
press hook
until_true 15 at_least "call status : 4" $((connected + 1)) || fail "the handset did not take the call"
until_true 5 box_closed || fail "the answer question stayed open"
shot 5-answered-from-handset
wait "$caller" || { tail -n 30 "$work/sipp-in.err" 2>/dev/null; fail "the caller saw the call go wrong"; }
until_true 10 idle || fail "not idle after the incoming call"

echo "-- installers' notices"
opened=$(trace_count "usbhandset: using")
./qvctl installed device usbhandset.so
until_true 10 box_open || fail "no notice for the installed device pack"
shot 6-device-pack-installed
close_box
until_true 5 at_least "usbhandset: using" $((opened + 1)) || fail "the device pack was not activated again"
./qvctl installed device ../../tmp/evil.so
until_true 5 trace_has "installed device pack: not a pack name" || fail "a path was taken as a pack name"
box_closed || fail "a notice naming a path was shown"
./qvctl installed skin quorvingreen.qvz
until_true 10 box_open || fail "no notice for the installed skin"
shot 7-skin-installed
close_box
./qvctl installed skin /tmp/x.qvz
until_true 5 trace_has "installed skin: not a package name" || fail "a skin path was taken"
box_closed || fail "a notice naming a skin path was shown"

echo "-- Update: the updater of UPDATER PATH starts after the program ended"
printf '#!/bin/sh\necho "started $*" > "%s/updater-started"\n' "$work" > "$work/new-updater"
chmod +x "$work/new-updater"
echo "old updater" > "$work/updater/qvkestu"
./qvsetup set "UPDATER PATH" "$work/updater"
./qvsetup set "Replace File" "$work/new-updater"
./qvsetup set "NEWVERSION" 999
main=$(xdotool search --onlyvisible --name '^QuorvinKestivane$' | head -n 1)
# The skin's close key, top right of the window.
xdotool mousemove --window "$main" 264 30 click 1
not_running() { ! pgrep -f "^$work/install/quorvinkestivane" >/dev/null; }
until_true 10 not_running || fail "the program did not end"
until_true 10 test -f "$work/updater-started" || fail "the updater was not started"
[ "$(cat "$work/updater-started")" = "started " ] || fail "the updater got arguments: $(cat "$work/updater-started")"
trace_has "start updater $work/updater/qvkestu" || fail "no trace of the updater's start"
trace_has "tmp file: $work/new-updater 0" || fail "no trace of the updater's replacement"
cmp -s "$work/updater/qvkestu" "$work/updater/qvkestu2" || fail "qvkestu2 is not the new updater"
[ ! -e "$work/new-updater" ] || fail "the new updater was copied, not moved"
echo "ok"
