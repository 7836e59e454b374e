#!/usr/bin/env bash
# The account service dies between the sign-in and the first call (SIGKILL), and comes back
# on the same ports. Meanwhile the program stays quiet (no message box), calls through the
# gateway still connect and end, and the window stays idle and answering; once the service
# is back, the next call's end finds it again (client information request) and the balance
# refresh goes through.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_demo_account "$stage"
e2e_known_open_network

main=""
other_window() { xdotool search --onlyvisible --name '^QuorvinKestivane$' | grep -vqx "$main"; }
requests() { curl -s --noproxy '*' "http://127.0.0.1:$QV_DEMO_HTTP_PORT/demo/requests"; }
mark=0
traced_since_mark() { tail -n +$((mark + 1)) log/trace.txt | grep -q -- "$1"; }
one_call() {
  mark=$(wc -l < log/trace.txt)
  ./qvctl dial 1 4155550123
  until_true 20 traced_since_mark "call status : 4" || fail "the call did not connect"
  ./qvctl --timeout 20 hangup >/dev/null
  until_true 10 traced_since_mark "call status : 1" || fail "the call did not end"
  until_true 5 ./qvctl state || fail "no answer after the call"
  ./qvctl state | grep -q idle || fail "not idle after the call"
}

echo "-- signed in, then the service dies"
./qvkestu || fail "launcher ended with $?"
until_true 20 ./qvctl state || fail "the control socket does not answer"
until_true 10 find_main_window || fail "no main window"
service_pid=$(cat "$work/demo/service.pid")
mapfile -d '' -t service_command < "/proc/$service_pid/cmdline"
kill -KILL "$service_pid"
until_true 5 eval '! requests' || fail "the service did not die"

echo "-- calls go on without it, quietly"
one_call
one_call
sleep 0.5
other_window && fail "a message box came up while the service was away"
shot service_away_idle
trace_has "exception" && fail "an exception was traced"

echo "-- the service comes back on its ports"
restart=()
for ((i = 0; i < ${#service_command[@]}; i++)); do
  restart+=("${service_command[$i]}")
  case "${service_command[$i]}" in
    --http-port) restart+=("$QV_DEMO_HTTP_PORT"); i=$((i + 1)) ;;
    --https-port) restart+=("$QV_DEMO_HTTPS_PORT"); i=$((i + 1)) ;;
  esac
done
"${restart[@]}" > "$work/demo/service-again.log" 2>&1 < /dev/null &
echo $! > "$work/demo/service.pid"
until_true 10 requests || fail "the service did not come back"
one_call
# The call's end asks the service after the call is idle again: its answer comes a moment later.
until_true 10 trace_has "the service answers again" || fail "the program did not find the service again"
asked() { requests | grep -q "$1"; }
until_true 10 asked "/md/config/pinfo.php" || fail "no client information request after the return"
until_true 10 asked "/md/config/product.php" || fail "no balance refresh after the return"
other_window && fail "a message box came up"
echo "ok"
