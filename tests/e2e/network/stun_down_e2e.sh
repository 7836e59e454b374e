#!/usr/bin/env bash
# STUN is down everywhere: the installation's two detectors and the service's detector and
# reflector are ports nothing listens on; the gateway (SIP over UDP) and the service are up.
# The program detects, signs in and opens by itself: the detection asks both detectors and
# ends with type 5, the reflector check fails with its one trace line and the engine still
# gets that reflector, the gateway answers over UDP, so calls go over UDP without STUN
# (type 0), and a call connects.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_install "$stage"
# Three different UDP ports nobody holds (all held at once while they are picked).
read -r dead1 dead2 dead3 < <(python3 -c '
import socket
held = [socket.socket(socket.AF_INET, socket.SOCK_DGRAM) for _ in range(3)]
for s in held: s.bind(("127.0.0.1", 0))
print(*[s.getsockname()[1] for s in held])')
e2e_demo_up --remember demo demo1234 --detector "127.0.0.1,127.0.0.2:$dead3"
cd "$work/install"
./qvsetup set "ASK PASSWORD" 0
detector() { echo "<detector><ip>127.0.0.1</ip><ip2>127.0.0.2</ip2><port>$1</port></detector>"; }
printf '<xml>%s%s</xml>\n' "$(detector "$dead1")" "$(detector "$dead2")" > "$work/quorvin.xml"
./qvsetup protect "$work/quorvin.xml" data/quorvin.cfg
value() { ./qvsetup get "$1"; }

echo "-- detection and sign-in end by themselves"
./qvkestu || fail "launcher ended with $?"
# A generous bound: each dead detector costs one STUN test, the reflector one check.
until_true 25 ./qvctl state || fail "the program did not come up"
./qvctl state | grep -q idle || fail "not idle after sign-in"
shot stun_down_signed_in
[ "$(value "ORG NETWORK TYPE")" = 5 ] || fail "detected $(value "ORG NETWORK TYPE") with every detector dead"
[ "$(value "NETWORK TYPE")" = 0 ] || fail "network type $(value "NETWORK TYPE"), not plain UDP"
[ "$(trace_count "RGK check fail 0x7f000001 0x$(printf '%x' "$dead3")")" = 1 ] ||
  fail "not one failed reflector check"
trace_has "gatekeeper answers over UDP only: network type 0 instead of 5" ||
  fail "no trace of the move to UDP"

echo "-- a call still connects"
./qvctl dial 1 4155550123
until_true 20 trace_has "call status : 4" || fail "the call did not connect"
./qvctl --timeout 20 hangup >/dev/null
until_true 10 trace_has "call status : 1" || fail "the call did not end"
echo "ok"
