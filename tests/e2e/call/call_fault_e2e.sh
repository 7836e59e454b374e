#!/usr/bin/env bash
# Calls that their gateway fails, as the user lives them, under Xvfb against the demo
# service and sipp far ends of this script's own, all on one free port: the gateway is
# killed in a call (the call ends within 15 s with its error line, the call report carries
# the code, the program is idle and the next call connects), and a gateway answers with a
# codec we do not have (the call never shows as connected, ends with its error line and is
# reported; the program is idle again). A host that is not the gateway calls in while idle
# and during a call: it is refused with 403 and nothing rings. Screenshots are kept in
# QV_E2E_SHOTS.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_install "$stage"
fixtures="$source_dir/tests/fixtures/sip"

# The sound server of the demo peers (a null sink), unless the desktop has one.
e2e_on_exit '"$source_dir/demo/gateway/stop" -d "$work/gateway" >/dev/null 2>&1'
audio=()
if pactl info >/dev/null 2>&1; then audio=(--no-audio); fi
"$source_dir/demo/gateway/start" -d "$work/gateway" "${audio[@]}" >/dev/null
# shellcheck disable=SC1091
. "$work/gateway/gateway.env"
[ -n "${PULSE_SERVER:-}" ] && export PULSE_SERVER

port=$(free_port)
media=$(free_port)
far_pid=""
port_held() { ss -Hlnu "sport = :$port" | grep -q .; }
far_end() {  # payload codec: a far end on $port answering with that one codec
  sipp -sf "$fixtures/far_end.xml" -key pt "$1" -key codec "$2" -i 127.0.0.1 -p "$port" \
    -mi 127.0.0.1 -mp "$media" -rtp_echo -nostdin -aa -timeout 120 >/dev/null 2>&1 </dev/null &
  far_pid=$!
  until_true 5 port_held || fail "the far end did not start"
}
kill_far_end() {  # as a crash or a power cut would end it
  [ -n "$far_pid" ] || return 0
  kill -9 "$far_pid" 2>/dev/null || true
  wait "$far_pid" 2>/dev/null || true
  far_pid=""
}
e2e_on_exit 'kill_far_end'

e2e_demo_up --service-only --gateway "127.0.0.1:$port" --remember demo demo1234
cd "$work/install"
# The network is known (type 0: plain UDP), so no detection runs; the password is remembered.
e2e_known_open_network
./qvsetup set "ASK PASSWORD" 0
./qvsetup set "CALL WAIT" 1
# The program's fixed incoming port moves to one of this test's own.
listen=$(free_port)
mkdir -p data/engine
printf '[qvusvscp]\nlisten_port=%s\n' "$listen" > data/engine/engine.rc

main=""
mark=0
traced_since_mark() { tail -n +$((mark + 1)) log/trace.txt | grep -q -- "$1"; }
set_mark() { mark=$(wc -l < log/trace.txt); }
ms_now() { echo $(( ${EPOCHREALTIME/./} / 1000 )); }
# The lcd message lines of the main window (window-relative 24,84 252x38).
message_lines() { import -silent -window "$main" -crop 252x38+24+84 +repage "$1"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }
reports() { curl -s "http://127.0.0.1:$QV_DEMO_HTTP_PORT/demo/reports?kind=call"; }
reported() { reports | grep -q -- "$1"; }
idle() { ./qvctl state | grep -q idle; }
windows() { xdotool search --onlyvisible --name '^QuorvinKestivane$' 2>/dev/null | wc -l; }
stranger_calls() {  # from 127.0.0.2: true when it was refused with 403
  sipp -sf "$fixtures/stranger_uac.xml" "127.0.0.1:$listen" -i 127.0.0.2 -p "$(free_port)" \
    -mi 127.0.0.2 -mp "$(free_port)" -m 1 -nostdin -timeout 20 -timeout_error \
    >/dev/null 2>&1 </dev/null
}

far_end 0 PCMU/8000
./qvkestu || fail "launcher ended with $?"
until_true 20 ./qvctl state || fail "the control socket does not answer"
until_true 10 find_main_window || fail "no main window"
idle || fail "not idle after sign-in"
message_lines "$work/idle.lines.png"

echo "-- the gateway dies in a call"
set_mark
./qvctl dial 44 2079460000
until_true 20 traced_since_mark "call status : 4" || fail "the call did not connect"
sleep 1
kill_far_end
killed=$(ms_now)
until_true 15 traced_since_mark "Call ended.\[V5\]" || fail "no error line within 15 s of the kill"
message_lines "$work/died.lines.png"
import -window root "$shots/gateway_died_error.png"
until_true 15 traced_since_mark "call status : 1" || fail "the call did not end"
elapsed=$(( $(ms_now) - killed ))
echo "idle again $elapsed ms after the gateway was killed"
[ "$elapsed" -le 15000 ] || fail "the call outlived its gateway by $elapsed ms"
same_picture "$work/died.lines.png" "$work/idle.lines.png" &&
  fail "the error line was not on screen"
until_true 5 idle || fail "not idle after the dead gateway's call"
until_true 10 reported "er=V5" || fail "no call report with the code V5"

echo "-- a stranger calls in while idle: refused, nothing rings"
until_true 10 trace_has "incoming calls on UDP port $listen" || fail "not listening on $listen"
set_mark
stranger_calls || fail "the stranger's call was not refused with 403"
traced_since_mark "refused: not the gateway" || fail "the refusal is not in the trace"
[ "$(windows)" -le 1 ] || fail "a question came up for the stranger"
idle || fail "not idle after the stranger's call"

echo "-- the next call connects, and a stranger calling in meanwhile changes nothing"
far_end 0 PCMU/8000
set_mark
./qvctl dial 44 2079460000
until_true 20 traced_since_mark "call status : 4" || fail "the next call did not connect"
stranger_calls || fail "the stranger's call during the call was not refused with 403"
[ "$(windows)" -le 1 ] || fail "a question came up for the stranger during the call"
traced_since_mark "call status : 5" && fail "the stranger ended the call"
import -window root "$shots/stranger_during_call.png"
./qvctl --timeout 20 hangup >/dev/null
until_true 10 traced_since_mark "call status : 1" || fail "the next call did not end"
kill_far_end

echo "-- a gateway that answers with a codec we do not have"
far_end 96 X-QV-NONE/8000
set_mark
./qvctl dial 44 2079460000
until_true 15 traced_since_mark "Connection failed.\[V22\]" || fail "no error line for the codec"
message_lines "$work/codec.lines.png"
import -window root "$shots/unusable_codec_error.png"
until_true 15 traced_since_mark "call status : 1" || fail "the call never reached idle"
traced_since_mark "call status : 4" && fail "an answer with unusable media showed as connected"
same_picture "$work/codec.lines.png" "$work/idle.lines.png" &&
  fail "the codec's error line was not on screen"
until_true 5 idle || fail "not idle after the unusable answer"
until_true 10 reported "er=V22" || fail "no call report with the code V22"
echo "ok"
