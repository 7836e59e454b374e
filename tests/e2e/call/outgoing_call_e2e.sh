#!/usr/bin/env bash
# Outgoing calls as a user makes them, under Xvfb against the demo service and the sipp
# gateway on ports of their own: with the default settings the demo account (a monthly and
# a prepaid product) calls London, typing its password into the call prompt, and the call
# connects; a carrier notice before a call belongs to the main window; a call the gateway
# refuses as busy shows its error line for its second before the idle texts come back; and
# with "DIALRETRY" 1 a refused call is redialled through the carrier check, then the
# dialling help is offered. Screenshots are kept in QV_E2E_SHOTS.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_on_exit '"$source_dir/demo/gateway/stop" -d "$work/gateway" >/dev/null 2>&1'
e2e_install "$stage"
# A carrier notice for one area, shown before every call there.
cat >> "$work/install/demo/demo-seed.ini" <<'SEED'

[notice]
prefix = 1809
text = Calls to 1 809 cost more from June.
ver = 1000
stop = 0
SEED

audio=()
if pactl info >/dev/null 2>&1; then audio=(--no-audio); fi
"$source_dir/demo/gateway/start" -d "$work/gateway" "${audio[@]}" >/dev/null
# shellcheck disable=SC1091
. "$work/gateway/gateway.env"
[ -n "${PULSE_SERVER:-}" ] && export PULSE_SERVER
e2e_on_exit '"$source_dir/scripts/demo-down" "$work/demo" >/dev/null 2>&1'
service_up() {  # gateway port the service announces
  "$source_dir/scripts/demo-up" "$work/install" "$work/demo" --set-up --service-only \
    --gateway "127.0.0.1:$1" --remember demo demo1234 >/dev/null
  # shellcheck disable=SC1091
  . "$work/demo/demo.env"
}
service_up "$QV_GATEWAY_PORT"
cd "$work/install"
# The network is known (type 0: plain UDP), so no detection runs against other ports.
e2e_known_open_network

main=""
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = "0" ]; }

start_program() {
  ./qvkestu || fail "launcher ended with $?"
  until_true 20 ./qvctl state || fail "the control socket does not answer"
  until_true 10 find_main_window || fail "no main window"
  ./qvctl state | grep -q idle || fail "not idle after sign-in"
}

# The window other than the main one (a prompt or a box), by its id in `other`.
other=""
find_other_window() {
  local id
  for id in $(xdotool search --onlyvisible --name '^QuorvinKestivane$'); do
    [ "$id" != "$main" ] && other=$id && return 0
  done
  return 1
}
no_other_window() { ! find_other_window; }
window_gone() { ! xdotool search --onlyvisible --name '^QuorvinKestivane$' | grep -qx "$1"; }
# The call prompt asks for the password only; it comes up with the focus in its field.
answer_password_prompt() {  # screenshot
  until_true 10 find_other_window || fail "no call prompt"
  [ -n "${1:-}" ] && import -window root "$1"
  xdotool windowfocus --sync "$other"
  xdotool type --delay 20 demo1234
  xdotool key Return
  until_true 10 window_gone "$other" || fail "the call prompt stayed"
}
hang_up() {
  ./qvctl --timeout 20 hangup >/dev/null
  until_true 10 traced_since_mark "call status : 1" || fail "the call did not end"
}
mark=0
traced_since_mark() { tail -n +$((mark + 1)) log/trace.txt | grep -q -- "$1"; }
since_mark() { tail -n +$((mark + 1)) log/trace.txt | grep -c -- "$1" || true; }

echo "-- the demo account calls London with the default settings"
start_program
./qvctl dial 44 2079460000
answer_password_prompt "$shots/outgoing_prompt.png"
until_true 20 trace_has "call status : 4" || fail "the call to London did not connect"
trace_has "out of area for monthly product" && fail "the call was refused for the monthly product"
sleep 0.5
import -window root "$shots/outgoing_connected.png"
hang_up
grep -q "44 2079460000" data/redial.dat || fail "the redial file lacks the London number"

echo "-- the service's notice before a call belongs to the main window"
mark=$(wc -l < log/trace.txt)
./qvctl dial 1 8095550100
answer_password_prompt
until_true 10 find_other_window || fail "no carrier notice"
import -window root "$shots/carrier_notice.png"
transient=$(xprop -id "$other" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')
[ -n "$transient" ] && [ "$((transient))" = "$main" ] ||
  fail "the notice is not the main window's (transient for '$transient', main $main)"
xdotool windowfocus --sync "$other"
xdotool key Return
until_true 20 traced_since_mark "call status : 4" || fail "the call after the notice did not connect"
hang_up

echo "-- a busy number: its error line stays for its second"
e2e_stop_program || fail "the program did not end"
service_up "$QV_GATEWAY_PORT_486"
./qvsetup set "ASK PASSWORD" 0
: > log/trace.txt
start_program
# The lcd message lines of the main window (window-relative 24,84 252x38): the whole window
# is kept for looking at, the lines for comparing.
shoot_window() { import -silent -window "$main" "$1"; }
message_lines() { convert "$1" -crop 252x38+24+84 +repage "$2"; }
usec() { echo "${EPOCHREALTIME/./}"; }

# One busy call. 0.2 s after the error is traced (it is shown right after), the window is
# taken; from 0.8 s after the trace, the message lines again. Answers 0 when the lines still showed
# the error then, 1 when they showed something else before the second was over, 2 when the
# machine was too slow to tell (the second picture came after the second had passed).
busy_attempt() {  # attempt number
  local n=$1 later_start later_end
  mark=$(wc -l < log/trace.txt)
  (
    exec 3< <(exec tail -n +$((mark + 1)) -F log/trace.txt 2>/dev/null)
    follower=$!
    found=0
    timeout 25 grep -m 1 -q "Number busy" <&3 && found=1
    kill "$follower" 2>/dev/null || true
    [ "$found" = 1 ] || exit 0
    seen=$(usec)
    # The line is traced just before the window repaints: a picture taken at once may
    # still show "Dialing...".
    sleep 0.2
    shoot_window "$work/busy$n.error.png"
    wait_us=$((seen + 800000 - $(usec)))
    [ "$wait_us" -gt 0 ] && sleep "$(printf '0.%06d' "$wait_us")"
    later_start=$(usec)
    import -silent -window "$main" -crop 252x38+24+84 +repage "$work/busy$n.later.png"
    later_end=$(usec)
    echo "$(((later_start - seen) / 1000)) $(((later_end - seen) / 1000))" > "$work/busy$n.times"
  ) &
  local watcher=$!
  ./qvctl dial 1 2125550199
  until_true 20 traced_since_mark "call status : 1" || fail "the busy call did not end"
  wait "$watcher" || true
  [ -f "$work/busy$n.times" ] || fail "the busy error was never traced"
  sleep 2
  shoot_window "$work/busy$n.idle.png"
  message_lines "$work/busy$n.error.png" "$work/busy$n.error.lines.png"
  message_lines "$work/busy$n.idle.png" "$work/busy$n.idle.lines.png"
  read -r later_start later_end < "$work/busy$n.times"
  echo "attempt $n: second picture taken $later_start..$later_end ms after the error"
  same_picture "$work/busy$n.error.lines.png" "$work/busy$n.idle.lines.png" &&
    fail "the error line was not on screen when it was traced (already idle)"
  same_picture "$work/busy$n.error.lines.png" "$work/busy$n.later.png" && return 0
  [ "$later_end" -le 1000 ] && return 1
  return 2
}

result=2
for attempt in 1 2 3; do
  set +e
  busy_attempt "$attempt"
  result=$?
  set -e
  cp "$work/busy$attempt.error.png" "$shots/busy_error.png"
  cp "$work/busy$attempt.later.png" "$shots/busy_error_lines_later.png"
  cp "$work/busy$attempt.idle.png" "$shots/busy_idle.png"
  [ "$result" = 2 ] || break
done
[ "$result" = 1 ] && fail "the error line was replaced within 0.8 s"
[ "$result" = 2 ] && fail "too slow to take the second picture within the error's second"
echo "-- an automatic redial goes through the carrier check; then the help is offered"
e2e_stop_program || fail "the program did not end"
service_up "$QV_GATEWAY_PORT_404"
./qvsetup set "DIALRETRY" 1
start_program
mark=$(wc -l < log/trace.txt)
./qvctl dial 1 2125550100
# The first refusal is redialled without a word; the second shows its error, then the offer.
until_true 20 find_other_window || fail "no dialling help offer"
import -window root "$shots/redial_help_offer.png"
[ "$(since_mark "dial sip:12125550100")" = 2 ] || fail "the call was not redialled once"
[ "$(since_mark "Invalid number.\[V9\]")" = 1 ] || fail "the second refusal was not shown"
xdotool windowfocus --sync "$other"
xdotool key Escape
until_true 10 no_other_window || fail "the help offer stayed"
./qvctl state | grep -q idle || fail "not idle after the redials"

echo "ok"
