#!/usr/bin/env bash
# The installation's own configuration names a STUN detector nothing listens on, the demo
# gateway speaks SIP over UDP only (its TCP twin sits on another port). Before signing in,
# the program detects the network:
#  - a dead detector followed by a live one (stund): the dead one is skipped and the live one
#    finds the open network; calls go over UDP and connect;
#  - the dead detector alone: nothing is classified (type 5); the sign-in finds the gateway
#    silent over TCP but answering over UDP, so calls go over UDP (type 1, with STUN against
#    the service's reflector) and connect, instead of failing over TCP.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_demo_account "$stage"
dead=$(free_port)

detector() { echo "<detector><ip>127.0.0.1</ip><ip2>127.0.0.2</ip2><port>$1</port></detector>"; }
configure_detectors() {  # detector entries, in order
  printf '<xml>%s</xml>\n' "$*" > "$work/quorvin.xml"
  ./qvsetup protect "$work/quorvin.xml" data/quorvin.cfg
}
value() { ./qvsetup get "$1"; }

# Signs in by itself (detecting first), places one call and hangs it up.
signed_in_call() {  # screenshot name
  : > log/trace.txt
  ./qvsetup set "NETWORK DETECT" 0  # detect before the next sign-in
  ./qvkestu || fail "launcher ended with $?"
  until_true 25 ./qvctl state || fail "the control socket does not answer"
  ./qvctl state | grep -q idle || fail "not idle after sign-in"
  ./qvctl dial 1 4155550123
  until_true 20 trace_has "call status : 4" || fail "the call did not connect"
  shot "$1"
  ./qvctl --timeout 20 hangup >/dev/null
  until_true 10 trace_has "call status : 1" || fail "the call did not end"
  trace_has "IO error" && fail "a call failed on the transport"
  e2e_stop_program || fail "the program did not end"
}

echo "-- a dead detector, then stund"
configure_detectors "$(detector "$dead")" "$(detector "$QV_STUN_PORT")"
signed_in_call dead_then_live_connected
[ "$(value "ORG NETWORK TYPE")" = 0 ] || fail "detected $(value "ORG NETWORK TYPE"), not the open network"
[ "$(value "NETWORK TYPE")" = 0 ] || fail "network type $(value "NETWORK TYPE")"

echo "-- the dead detector alone"
configure_detectors "$(detector "$dead")"
signed_in_call dead_alone_connected
[ "$(value "ORG NETWORK TYPE")" = 5 ] || fail "detected $(value "ORG NETWORK TYPE") with no detector alive"
[ "$(value "NETWORK TYPE")" = 1 ] || fail "network type $(value "NETWORK TYPE"), not UDP with STUN"
trace_has "gatekeeper answers over UDP only: network type 1 instead of 5" ||
  fail "no trace of the move to UDP"
echo "ok"
