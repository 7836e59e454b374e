#!/usr/bin/env bash
# A first start on fresh machine settings, under Xvfb against the demo service, the sipp
# gateway and stund on ports of their own: the set-up wizards come before the sign-in, the
# network wizard tests the service and finds an open network, Finish stores type 0, the
# program then signs in by itself and the first call goes out the way that type chooses.
# Screenshots of the wizard's pages are kept in QV_SCREENSHOT_DIR.
set -euo pipefail
stage=$1
if [ -z "${QV_UNDER_XVFB:-}" ]; then
  QV_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
source_dir="$(cd "$(dirname "$0")/../../.." && pwd)"
work=$(mktemp -d)
shots="${QV_SCREENSHOT_DIR:-$work/shots}"
mkdir -p "$shots"
program="$work/install/quorvinkestivane"

stop_program() {
  local pid
  for pid in $(pgrep -f "^$program" || true); do kill "$pid" 2>/dev/null || true; done
  for _ in $(seq 1 100); do pgrep -f "^$program" >/dev/null || return 0; sleep 0.1; done
  return 1
}
cleanup() {
  stop_program || true
  "$source_dir/scripts/demo-down" "$work/demo" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  cp "$work/install/log/trace.txt" "$shots/trace.txt" 2>/dev/null || true
  grep -v "linphone: rtp_parse" "$work/install/log/trace.txt" 2>/dev/null | tail -n 40 || true
  exit 1
}
until_true() {  # seconds, command...
  local limit=$1; shift
  for _ in $(seq 1 $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
trace_has() { grep -q -- "$1" log/trace.txt; }

mkdir -p "$work/runtime" "$work/user"
chmod 700 "$work/runtime"
cp -r "$stage" "$work/install"
rm -rf "$work/install/demo/demo-state"
: > "$work/install/log/trace.txt"
rm -f "$work/install/data/redial.dat"
export XDG_RUNTIME_DIR="$work/runtime" QV_USER_CONFIG_DIR="$work/user"
# Fresh machine settings: nothing marks the installation as set up.
"$source_dir/scripts/demo-up" "$work/install" "$work/demo" --remember demo demo1234 >/dev/null
# shellcheck disable=SC1091
. "$work/demo/demo.env"
cd "$work/install"
[ "$(./qvsetup get "FIRST INSTALLATION")" = 0 ] || fail "the machine settings are not fresh"

window=""
find_window() {  # title
  window=$(xdotool search --onlyvisible --name "^$1\$" | head -n 1)
  [ -n "$window" ]
}
shoot() { sleep 0.3; import -window root "$shots/$1.png"; }
press() {  # key
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers "$1"
}

./qvsetup set "ASK PASSWORD" 0
./qvkestu || fail "launcher ended with $?"

# The audio tuning wizard comes first where there is one; it is not this test's subject.
if until_true 15 find_window "Audio Tuning Wizard"; then
  shoot first_run_audio_wizard
  press Escape
fi
until_true 30 find_window "Network Setup Wizard" || fail "no network setup wizard"
shoot network_wizard_1_welcome
press alt+n
until_true 20 trace_has "test(1)..OK" || fail "the connection test did not pass over TLS"
shoot network_wizard_2_test
press alt+n
until_true 30 trace_has "network wizard: type" || fail "the detection did not end"
trace_has "network wizard: type 0" || fail "the detection did not find an open network"
shoot network_wizard_3_detection
press alt+n
shoot network_wizard_4_complete
press alt+f
until_true 10 sh -c '! xdotool search --onlyvisible --name "^Network Setup Wizard\$" | grep -q .' ||
  fail "the wizard stayed"
[ "$(./qvsetup get "NETWORK TYPE")" = 0 ] || fail "NETWORK TYPE is not 0"
[ "$(./qvsetup get "ORG NETWORK TYPE")" = 0 ] || fail "ORG NETWORK TYPE is not 0"
[ "$(./qvsetup get "FIRST INSTALLATION")" = 1 ] || fail "the installation is not marked set up"

# Then the remembered demo account signs in and the main window comes up.
until_true 30 ./qvctl state || fail "the control socket does not answer"
until_true 20 sh -c './qvctl state | grep -q idle' || fail "not idle after sign-in"
shoot first_run_main_window

# The first call goes out the way type 0 chooses: SIP over UDP straight to the gateway.
./qvctl dial 44 2079460000 >/dev/null || true
until_true 30 trace_has "call status : 4" || fail "the first call did not connect"
trace_has "dial sip:442079460000@127.0.0.1:$QV_GATEWAY_PORT;transport=udp" ||
  fail "the first call did not go over UDP to the gateway"
./qvctl --timeout 20 hangup >/dev/null || true
until_true 20 trace_has "call status : 1" || fail "the call did not end"
echo "PASS"
