#!/usr/bin/env bash
# The signed-in program under Xvfb with a hundred misbehaving peers on its control socket
# at once (silent, stalled in a header or in the data, lying lengths) and a peer of another
# user: a well-behaved qvctl is answered meanwhile, the window's clock keeps running, each
# bad peer is closed with a trace line and gets no answer, and a call still goes through.
set -euo pipefail
stage=$1
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_demo_account "$stage"
e2e_known_open_network
abusers="$source_dir/tests/e2e/control/control_abusers.py"
socket="$XDG_RUNTIME_DIR/quorvinkestivane/control"

./qvkestu || fail "launcher ended with $?"
until_true 20 ./qvctl state || fail "the control socket does not answer"
main=""
until_true 20 find_main_window || fail "no main window"
./qvctl state | grep -q idle || fail "not idle after sign-in"

echo "-- a hundred bad peers at once, a good one among them"
python3 "$abusers" "$socket" 100 20 > "$work/abusers.out" 2>&1 &
abusers_pid=$!
e2e_on_exit 'kill "$abusers_pid" 2>/dev/null'
until_true 10 grep -q ready "$work/abusers.out" || fail "the bad peers did not connect: $(cat "$work/abusers.out")"
import -silent -window "$main" "$work/before.png"
out=$(./qvctl --timeout 3 state) || fail "qvctl got no answer among the bad peers: $out"
echo "$out"
[[ $out == *idle* ]] || fail "the state among the bad peers is not idle: $out"
grep -q "closed 100" "$work/abusers.out" && fail "the bad peers were all closed before the good one asked"
# The clock shows seconds: the window is repainted while the peers wait.
sleep 1.5
import -silent -window "$main" "$work/after.png"
[ "$(compare -metric AE "$work/before.png" "$work/after.png" null: 2>&1 || true)" != 0 ] ||
  fail "the window did not change in over a second among the bad peers"
shot 1-among-bad-peers
wait "$abusers_pid" || fail "bad peers: $(cat "$work/abusers.out")"
cat "$work/abusers.out"
trace_has "control: no whole frame within 5000 ms; connection closed" || fail "no stall traced"
trace_has "control: frame of 4294967295 bytes is over the limit of 4096; connection closed" ||
  fail "the length of -1 was not traced"
trace_has "control: state query with 0 bytes refused, 4 needed" || fail "the short length was not traced"
./qvctl state | grep -q idle || fail "not idle after the bad peers"

echo "-- a peer of another user"
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && [ -x /usr/bin/python3 ]; then
  client='
import socket,sys
s=socket.socket(socket.AF_UNIX)
try: s.connect(sys.argv[1])
except OSError as e: print("refused", e.errno); sys.exit(0)
s.settimeout(5); got=b""
try:
  s.sendall(bytes.fromhex("010000000400000007000000"))
  while True:
    b=s.recv(64)
    if not b: break
    got+=b
except OSError: pass
print("answered", len(got))'
  as_nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 -c "$client" "$socket"; }
  out=$(as_nobody)
  [ "$out" = "refused 13" ] || fail "another user could reach the socket: $out"
  # Opened to everyone by mistake: the peer's credentials still refuse it.
  chmod 711 "$work" "$XDG_RUNTIME_DIR" "$XDG_RUNTIME_DIR/quorvinkestivane"
  chmod 666 "$socket"
  out=$(as_nobody)
  chmod 700 "$work" "$XDG_RUNTIME_DIR" "$XDG_RUNTIME_DIR/quorvinkestivane"
  chmod 600 "$socket"
  [ "$out" = "answered 0" ] || fail "another user was answered: $out"
  trace_has "control: peer of another user refused" || fail "the other user's refusal was not traced"
else
  echo "skipped: needs root, setpriv and /usr/bin/python3 to connect as user nobody"
fi

echo "-- a call after it all"
mark=$(wc -l < log/trace.txt)
traced_since_mark() { tail -n +$((mark + 1)) log/trace.txt | grep -q -- "$1"; }
./qvctl dial 44 2079460958 | grep -q "result=1" || fail "the dial was not started"
until_true 20 traced_since_mark "call status : 4" || fail "the call did not connect"
./qvctl --timeout 20 hangup >/dev/null
until_true 20 traced_since_mark "call status : 1" || fail "the call did not end"
echo "ok"
