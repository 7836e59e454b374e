#!/usr/bin/env bash
# A call that rings while the main window is out of sight is also a desktop notice: under
# Xvfb with a private session bus and trayer as the tray host (so "ICON HIDE" 1 hides the
# window into the tray), a test notification server receives Notify with the caller
# and the Answer and Decline buttons; its Answer connects the call from the sipp caller, and
# a caller who gives up has the notice withdrawn. Screenshots go to $QV_E2E_SHOTS.
set -euo pipefail
stage=$1
here="$(cd "$(dirname "$0")" && pwd)"
if [ -z "${QV_UNDER_XVFB:-}" ]; then
  QV_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- "$0" "$@"
fi
# Debian's python3-dbus and python3-gi belong to the system's interpreter.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" -c 'import dbus, gi' 2>/dev/null || { echo "SKIP: python3-dbus or python3-gi missing"; exit 77; }
source_dir="$(cd "$here/../../.." && pwd)"
scenarios="$source_dir/demo/gateway"
work=$(mktemp -d)
shots="${QV_E2E_SHOTS:-$work/shots}"
mkdir -p "$shots"
server_pid=""
tray_pid=""
stop_program() {
  local pid
  for pid in $(pgrep -f "^$work/install/quorvinkestivane" || true); do kill "$pid" 2>/dev/null || true; done
}
cleanup() {
  stop_program
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  [ -n "$tray_pid" ] && kill "$tray_pid" 2>/dev/null
  "$source_dir/scripts/demo-down" "$work/demo"
  rm -rf "$work"
}
trap cleanup EXIT

free_port() {
  python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
fail() {
  echo "FAIL: $*"
  import -window root "$shots/failure.png" 2>/dev/null || true
  echo "notices:"; cat "$notices" 2>/dev/null || true
  cp "$work/install/log/trace.txt" "$shots/trace.txt" 2>/dev/null || true
  tail -n 30 "$work/install/log/trace.txt" 2>/dev/null || true
  exit 1
}
until_true() {  # seconds, command...
  local limit=$1; shift
  for _ in $(seq 1 $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

notices="$work/notices.log"
: > "$notices"
"$py" "$here/notification_server.py" "$notices" &
server_pid=$!
notifications() {
  gdbus call --session --dest org.freedesktop.Notifications \
    --object-path /org/freedesktop/Notifications --method "$@"
}
until_true 10 notifications org.freedesktop.Notifications.GetCapabilities ||
  fail "the notification server did not start"

mkdir -p "$work/runtime" "$work/user"
chmod 700 "$work/runtime"
cp -r "$stage" "$work/install"
rm -rf "$work/install/demo/demo-state"
: > "$work/install/log/trace.txt"
export XDG_RUNTIME_DIR="$work/runtime" QV_USER_CONFIG_DIR="$work/user"
"$source_dir/scripts/demo-up" "$work/install" "$work/demo" --set-up --remember demo demo1234 >/dev/null
# shellcheck disable=SC1091
. "$work/demo/demo.env"
cd "$work/install"
./qvsetup set "ASK PASSWORD" 0
./qvsetup set "DND" 0
./qvsetup set "ICON HIDE" 1
trayer --edge top --align right --widthtype request --height 32 --expand false \
  --transparent false --tint 0x404040 >/dev/null 2>&1 &
tray_pid=$!
port=$(free_port)
mkdir -p data/engine
printf '[qvusvscp]\nlisten_port=%s\n' "$port" > data/engine/engine.rc

trace_has() { grep -q -- "$1" log/trace.txt; }
shot() { import -window root "$shots/$1.png"; }
notice_count() { grep -c '^notify ' "$notices" || true; }
has_notices() { [ "$(notice_count)" -ge "$1" ]; }
closed() { grep -q "^close $1\$" "$notices"; }
main_window() { xdotool search --onlyvisible --name '^QuorvinKestivane$' | head -n 1; }
window_hidden() { [ -z "$(main_window)" ]; }
minimise() {  # the skin's minimise button; with "ICON HIDE" 1 the window hides in the tray
  local info x y
  info=$(xwininfo -id "$(main_window)")
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  xdotool mousemove $((x + 232)) $((y + 30)) click 1
  until_true 5 window_hidden || fail "the main window did not hide"
}
call_in() {  # scenario, talk in ms
  sipp -sf "$scenarios/$1" "127.0.0.1:$port" -i 127.0.0.1 -p "$(free_port)" \
    -mp "$(free_port)" -m 1 -d "$2" -nostdin -timeout 30 -timeout_error \
    -trace_err -error_file "$work/sipp-$1.err" >/dev/null 2>&1 ||
    { tail -n 30 "$work/sipp-$1.err" 2>/dev/null; return 1; }
}

echo "-- signed in, listening for calls"
./qvkestu || fail "launcher ended with $?"
until_true 20 trace_has "Host: 127.0.0.1" || fail "no sign-in"
until_true 10 ./qvctl state || fail "the control socket does not answer"
until_true 10 trace_has "incoming calls on UDP port" || fail "not listening for calls"
# The port the engine took (its fixed one only with call waiting; then this test's own).
port=$(sed -n 's/.*incoming calls on UDP port \([0-9]*\).*/\1/p' log/trace.txt | tail -n 1)
until_true 10 main_window || fail "no main window"
sleep 0.5

echo "-- a call to the window seen on screen: the question only"
call_in incoming_cancel_uac.xml 0 || fail "the giving-up caller saw the call go wrong"
[ "$(notice_count)" -eq 0 ] || fail "a notice for a call while the window was in sight"

echo "-- minimised: the notice names the caller, and its Answer connects the call"
minimise
call_in incoming_uac.xml 2000 &
caller=$!
until_true 10 has_notices 1 || fail "no notice for the call"
first=$(grep '^notify ' "$notices" | tail -n 1)
echo "$first"
id=$(echo "$first" | cut -d' ' -f2)
case "$first" in
  *"|15550001111|answer,decline") ;;
  *) fail "the notice does not name the caller with Answer and Decline: $first" ;;
esac
shot 1-notice-shown
notifications org.qvtest.NotificationControl.Invoke "$id" answer >/dev/null
until_true 10 trace_has "call status : 4" || fail "Answer did not connect the call"
until_true 5 closed "$id" || fail "the answered call's notice stayed"
shot 2-answered-from-notice
wait "$caller" || fail "the caller saw the answered call go wrong"
until_true 10 sh -c "./qvctl state | grep -q idle" || fail "not idle after the call"

echo "-- minimised again: a caller who gives up takes the notice along"
sleep 0.5
minimise
call_in incoming_cancel_uac.xml 0 &
caller=$!
until_true 10 has_notices 2 || fail "no notice for the second call"
id=$(grep '^notify ' "$notices" | tail -n 1 | cut -d' ' -f2)
wait "$caller" || fail "the giving-up caller saw the call go wrong"
until_true 5 closed "$id" || fail "the notice stayed after the caller gave up"
[ "$(grep -c 'call status : 4' log/trace.txt)" -eq 1 ] || fail "the withdrawn call was answered"
./qvctl state | grep -q idle || fail "not idle after the withdrawn call"
shot 3-after-caller-gave-up
cat "$notices"
echo "ok"
