#!/usr/bin/env bash
# The demo set as scripts/run starts it, on a machine that already runs SIP programs: two
# demo sets at once, and a restart whose earlier gateway port another SIP program has
# taken meanwhile. Every gateway gets ports of its own and answers; the program signs in to
# one of them and its call goes through that set's gateway.
set -euo pipefail
stage=$1
if [ -z "${QV_UNDER_XVFB:-}" ]; then
  QV_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source_dir="$(cd "$(dirname "$0")/../../.." && pwd)"
work=$(mktemp -d)
foreign_pid=""
# Every step runs whatever the one before gave: a set left running holds ports other runs
# want.
cleanup() {
  local pid
  for pid in $(pgrep -f "^$work/install/quorvinkestivane" || true); do kill "$pid" 2>/dev/null || true; done
  [ -z "$foreign_pid" ] || kill "$foreign_pid" 2>/dev/null || true
  "$source_dir/scripts/demo-down" "$work/a" || true
  "$source_dir/scripts/demo-down" "$work/b" || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$work/install/log/trace.txt" ] && tail -n 30 "$work/install/log/trace.txt"; exit 1; }
until_true() {  # seconds, command...
  local limit=$1; shift
  for _ in $(seq 1 $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

mkdir -p "$work/runtime" "$work/user"
chmod 700 "$work/runtime"
cp -r "$stage" "$work/install"
rm -rf "$work/install/demo/demo-state"
rm -f "$work/install/data/redial.dat"
: > "$work/install/log/trace.txt"
export XDG_RUNTIME_DIR="$work/runtime" QV_USER_CONFIG_DIR="$work/user"

# A SIP OPTIONS request: true when the gateway at $1 answers 200.
cat >"$work/options.xml" <<'XML'
<?xml version="1.0" encoding="ISO-8859-1" ?>
<scenario name="options">
  <send><![CDATA[
OPTIONS sip:check@[remote_ip]:[remote_port] SIP/2.0
Via: SIP/2.0/[transport] [local_ip]:[local_port];branch=[branch]
From: <sip:check@[local_ip]:[local_port]>;tag=[call_number]
To: <sip:check@[remote_ip]:[remote_port]>
Call-ID: [call_id]
CSeq: 1 OPTIONS
Max-Forwards: 70
Content-Length: 0

]]></send>
  <recv response="200" timeout="5000"/>
</scenario>
XML
answers() {
  # sipp's default media port is where every other sipp on the machine starts looking too.
  (cd "$work" && timeout 10 sipp -sf options.xml -i 127.0.0.1 -m 1 -nostdin -timeout 8s \
    -mp $((20000 + RANDOM % 3000 * 4)) \
    "127.0.0.1:$1" >"$work/answers.log" 2>&1) && return 0
  # sipp's own words on why, for the failure that follows.
  grep -iE 'error|unable|fail' "$work/answers.log" | grep -v 'Failed call' | tail -n 3 >&2
  return 1
}
port_of() { sed -n "s/^$2=//p" "$work/$1/demo.env"; }
# The pids holding UDP port $1.
holders() { ss -Hlunp "sport = :$1" | grep -o 'pid=[0-9]*' | sort -u; }

echo "-- two demo sets at once"
"$source_dir/scripts/demo-up" "$work/install" "$work/a" --set-up >/dev/null || fail "first demo set"
"$source_dir/scripts/demo-up" "$work/install" "$work/b" --set-up >/dev/null || fail "second demo set"
a_port=$(port_of a QV_GATEWAY_PORT)
b_port=$(port_of b QV_GATEWAY_PORT)
[ -n "$a_port" ] && [ -n "$b_port" ] || fail "demo.env names no gateway port"
[ "$a_port" != "$b_port" ] || fail "both sets on gateway port $a_port"
[ "$(port_of a QV_STUN_PORT)" != "$(port_of b QV_STUN_PORT)" ] || fail "both sets on one STUN port"
answers "$a_port" || fail "gateway a does not answer on $a_port"
answers "$b_port" || fail "gateway b does not answer on $b_port"

echo "-- a restart keeps its ports while they are free"
"$source_dir/scripts/demo-up" "$work/install" "$work/a" --set-up >/dev/null || fail "restart of a"
[ "$(port_of a QV_GATEWAY_PORT)" = "$a_port" ] || fail "a moved although its port was free"

echo "-- another SIP program took the restarted set's gateway port meanwhile"
"$source_dir/scripts/demo-down" "$work/a"
sipp -sn uas -i 127.0.0.1 -p "$a_port" -mp $((20000 + RANDOM % 3000 * 4)) -nostdin \
  >/dev/null 2>&1 </dev/null &
foreign_pid=$!
until_true 15 holders "$a_port" || fail "the other SIP program did not start on $a_port"
"$source_dir/scripts/demo-up" "$work/install" "$work/a" --set-up >/dev/null || fail "demo set next to a SIP program"
new_port=$(port_of a QV_GATEWAY_PORT)
[ "$new_port" != "$a_port" ] || fail "the gateway took the port of the running SIP program"
[ "$new_port" != "$b_port" ] || fail "the gateway took the other set's port"
kill -0 "$foreign_pid" || fail "the other SIP program ended"
[ "$(holders "$a_port")" = "pid=$foreign_pid" ] || fail "port $a_port is not the other program's alone"
answers "$new_port" || fail "the moved gateway does not answer on $new_port"
answers "$b_port" || fail "gateway b stopped answering"

echo "-- the program follows the set it was pointed at: detection and a call through b"
"$source_dir/scripts/demo-up" "$work/install" "$work/b" --set-up --remember demo demo1234 >/dev/null ||
  fail "demo set b with the demo account"
# shellcheck disable=SC1091
. "$work/b/demo.env"
cd "$work/install"
./qvsetup set "ASK PASSWORD" 0
./qvkestu || fail "launcher ended with $?"
trace_has() { grep -q -- "$1" log/trace.txt; }
until_true 20 trace_has "Host: 127.0.0.1" || fail "no sign-in"
[ "$(./qvsetup get "ORG NETWORK TYPE")" = 0 ] || fail "the first run did not detect the open network"
until_true 10 ./qvctl state || fail "the control socket does not answer"
./qvctl dial 1 4155550123
until_true 20 trace_has "call status : 4" || fail "the call did not connect"
./qvctl --timeout 20 hangup >/dev/null
until_true 10 trace_has "call status : 1" || fail "the call did not end"
echo "ok"
