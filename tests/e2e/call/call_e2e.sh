#!/usr/bin/env bash
# The whole program under Xvfb against the demo service, the sipp gateway and stund: an
# automatic sign-in through the launcher, a call placed with qvctl that the gateway answers,
# hung up by qvctl, and what the call leaves behind (trace, redial file, call report).
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_demo_account "$stage"

echo "-- signed in through the launcher"
./qvkestu || fail "launcher ended with $?"
until_true 20 trace_has "Host: 127.0.0.1" || fail "no sign-in"
until_true 10 ./qvctl state || fail "the control socket does not answer"
./qvctl state | grep -q idle || fail "not idle after sign-in"

echo "-- a call the gateway answers"
./qvctl dial 1 4155550123
until_true 20 trace_has "call status : 4" || fail "the call did not connect"
./qvctl state | grep -q busy || fail "state is not busy during the call"

echo "-- hang-up by the manager request: 206 after the call's end"
replies=$(./qvctl --timeout 20 hangup)
echo "$replies"
first_301=$(echo "$replies" | grep -n '^301' | head -n 1 | cut -d: -f1)
first_206=$(echo "$replies" | grep -n '^206' | head -n 1 | cut -d: -f1)
[ -n "$first_301" ] && [ -n "$first_206" ] && [ "$first_301" -lt "$first_206" ] ||
  fail "206 did not follow 301"
until_true 10 trace_has "call status : 1" || fail "the call did not end"
until_true 5 ./qvctl state || fail "no state after the call"
./qvctl state | grep -q idle || fail "not idle after the call"

echo "-- what the call left"
for state in 2 3 4 5 1; do trace_has "call status : $state" || fail "no call state $state"; done
grep -q "4155550123" data/redial.dat || fail "the redial file lacks the number"
grep -q "demo1234" log/trace.txt && fail "the password reached the trace"

echo "-- a call the gateway refuses as busy is reported to the service with its code"
pkill -f "$work/install/quorvinkestivane" || true
not_running() { ! pgrep -f "$work/install/quorvinkestivane" >/dev/null; }
until_true 10 not_running || fail "the program did not end"
"$source_dir/scripts/demo-up" "$work/install" "$work/demo" --set-up --gateway "127.0.0.1:$QV_GATEWAY_PORT_486" >/dev/null
# shellcheck disable=SC1091
. "$work/demo/demo.env"
: > log/trace.txt
./qvkestu || fail "launcher ended with $?"
until_true 20 ./qvctl state || fail "the control socket does not answer after the restart"
./qvctl dial 1 2125550199
until_true 20 trace_has "call status : 1" || fail "the busy call did not end"
reports() { curl -s "http://127.0.0.1:$QV_DEMO_HTTP_PORT/demo/reports?kind=call"; }
reported() { reports | grep -q ' demo '; }
until_true 10 reported || fail "no call report reached the service"
reports
reports | grep -q "er=" || fail "the call report has no error code"
echo "ok"
