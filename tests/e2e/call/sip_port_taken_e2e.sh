#!/usr/bin/env bash
# Another SIP program holds UDP port 5060 on this machine: the program starts, signs in and
# places a call the gateway answers, with no attempt on that port in its trace (the engine
# binds only the ports its network plan names). Runs in a network namespace of its own, so
# holding 5060 there touches no other program on the machine.
set -euo pipefail
if [ -z "${QV_IN_NETNS:-}" ]; then
  ns=(unshare --net)
  [ "$(id -u)" = 0 ] || ns=(unshare --map-root-user --net)
  if ! "${ns[@]}" true 2>/dev/null; then
    echo "SKIP: no network namespace can be made here"
    exit 77
  fi
  QV_IN_NETNS=1 exec "${ns[@]}" bash ${QV_E2E_TRACE:+-x} "$0" "$@"
fi
ip link set lo up
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
# The other SIP program: it holds the port for the whole run.
python3 -c 'import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("0.0.0.0", 5060))
time.sleep(600)' &
holder=$!
e2e_on_exit 'kill "$holder" 2>/dev/null'
held() { ss -Hlun 'sport = :5060' | grep -q .; }
until_true 5 held || { echo "FAIL: could not hold 5060"; exit 1; }
e2e_demo_account "$stage"

echo "-- signed in while 5060 is taken"
./qvkestu || fail "launcher ended with $?"
until_true 20 trace_has "Host: 127.0.0.1" || fail "no sign-in"
until_true 10 ./qvctl state || fail "the control socket does not answer"

echo "-- a call the gateway answers"
./qvctl dial 1 4155550123
until_true 20 trace_has "call status : 4" || fail "the call did not connect"
./qvctl --timeout 20 hangup >/dev/null
until_true 10 trace_has "call status : 1" || fail "the call did not end"

echo "-- nothing tried the taken port"
if grep -nE 'bind\(\) failed|\b5060\b' log/trace.txt; then
  fail "the trace shows an attempt on port 5060"
fi
echo "ok"
