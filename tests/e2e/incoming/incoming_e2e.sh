#!/usr/bin/env bash
# Calls into the whole program under Xvfb, from a sipp caller on ports of its own: with
# "DND" 1 the call is refused with 486 at once and a call out right after connects; a
# caller who gives up closes the answer question; a waiting call answered during a call
# is shown as the new call; the never-answering gateway's ringing reaches the sound server.
# Screenshots go to $QV_E2E_SHOTS when it is set.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
scenarios="$source_dir/demo/gateway"

e2e_demo_account "$stage"
./qvsetup set "CALL WAIT" 1
./qvsetup set "DND" 1
# The program's fixed incoming port moves to one of this test's own.
port=$(free_port)
mkdir -p data/engine
printf '[qvusvscp]\nlisten_port=%s\n' "$port" > data/engine/engine.rc

connected_calls_at_least() { [ "$(grep -c -- 'call status : 4' log/trace.txt)" -ge "$1" ]; }
# Top-level windows titled as the program: the main window, and a question when one is up.
windows() { xdotool search --onlyvisible --name '^QuorvinKestivane$' 2>/dev/null | wc -l; }
question_open() { [ "$(windows)" -ge 2 ]; }
question_closed() { [ "$(windows)" -le 1 ]; }
# A sipp caller from ports of its own; $1 the scenario, $2 the talk in ms; waits for it.
call_in() {
  sipp -sf "$scenarios/$1" "127.0.0.1:$port" -i 127.0.0.1 -p "$(free_port)" \
    -mp "$(free_port)" -m 1 -d "$2" -nostdin -timeout 30 -timeout_error \
    -trace_err -error_file "$work/sipp-$1.err" >/dev/null 2>&1 ||
    { tail -n 30 "$work/sipp-$1.err" 2>/dev/null; return 1; }
}

echo "-- signed in, listening for calls"
./qvkestu || fail "launcher ended with $?"
until_true 20 trace_has "Host: 127.0.0.1" || fail "no sign-in"
until_true 10 ./qvctl state || fail "the control socket does not answer"
until_true 10 trace_has "incoming calls on UDP port $port" || fail "not listening on $port"

echo "-- do not disturb: 486 at once, and the line stays free"
started=$(date +%s%N)
call_in incoming_uac.xml 1000 || fail "the caller did not get 486 Busy Here"
elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
echo "refused after ${elapsed_ms} ms"
trace_has "do not disturb" || fail "the refusal is not in the trace"
question_closed || fail "a question was shown despite do-not-disturb"
shot 1-dnd-refused
./qvctl dial 1 4155550123
until_true 20 trace_has "call status : 4" || fail "the call out after the refusal did not connect"
trace_has "Connection failed" && fail "the call out failed"
shot 2-call-out-after-refusal
./qvctl --timeout 20 hangup >/dev/null
until_true 10 ./qvctl state || fail "no state after the call"
until_true 10 sh -c "./qvctl state | grep -q idle" || fail "not idle after the call"

echo "-- a caller who gives up closes the answer question"
./qvsetup set "DND" 0
call_in incoming_cancel_uac.xml 0 &
caller=$!
until_true 10 question_open || fail "no answer question for the call"
shot 3-ringing
wait "$caller" || fail "the giving-up caller saw the call go wrong"
until_true 5 question_closed || fail "the question stayed open after the caller gave up"
shot 4-after-caller-gave-up
./qvctl state | grep -q idle || fail "not idle after the withdrawn call"

echo "-- a waiting call answered during a call is shown as the new call"
./qvctl dial 1 4155550123
until_true 20 connected_calls_at_least 2 || fail "the first call did not connect"
call_in incoming_uac.xml 4000 &
caller=$!
until_true 10 question_open || fail "no question for the waiting call"
shot 5-waiting-call-offered
# Return takes the question's default answer, Yes, as a person at the keyboard would.
for question in $(xdotool search --onlyvisible --name '^QuorvinKestivane$'); do
  eval "$(xdotool getwindowgeometry --shell "$question")"
  [ "$HEIGHT" -lt 300 ] && break
done
xdotool mousemove --window "$question" 20 20 key Return
until_true 15 connected_calls_at_least 3 || fail "the waiting call did not connect"
sleep 1.5
shot 6-waiting-call-connected
./qvctl state | grep -q busy || fail "the new call is not in progress"
# After the new call connected, nothing painted idle over it.
last_connect=$(grep -n 'call status : 4' log/trace.txt | tail -n 1 | cut -d: -f1)
tail -n +"$last_connect" log/trace.txt | grep -q 'call status : 1' && fail "idle came after the new call"
wait "$caller" || fail "the waiting caller saw the call go wrong"
until_true 10 sh -c "./qvctl state | grep -q idle" || fail "not idle after the waiting call"

echo "-- the never-answering gateway's ringing is heard on the sound server"
if [ -z "${PULSE_SERVER:-}" ]; then
  echo "no sound server of the demo's own (a desktop one answers): ringback not checked"
else
  e2e_stop_program || fail "the program did not end"
  "$source_dir/scripts/demo-up" "$work/install" "$work/demo" --set-up \
    --gateway "127.0.0.1:$QV_GATEWAY_PORT_NOANSWER" >/dev/null
  # shellcheck disable=SC1091
  . "$work/demo/demo.env"
  : > log/trace.txt
  ./qvkestu || fail "launcher ended with $?"
  until_true 20 ./qvctl state || fail "the control socket does not answer after the restart"
  streams() { pactl list short sink-inputs 2>/dev/null; }
  [ -z "$(streams)" ] || fail "something plays before the call"
  ./qvctl dial 1 4155550123
  until_true 20 trace_has "call status : 3" || fail "the gateway did not ring"
  playing() { [ -n "$(streams)" ]; }
  until_true 5 playing || fail "no ringback reached the sound server"
  shot 7-ringback
  streams
fi
echo "ok"
