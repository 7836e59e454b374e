#!/usr/bin/env bash
# Start-up with real processes under Xvfb: the launcher check, the sign-in window, and one
# copy per user (a second copy raises the first main window, or ends silently), and a
# sign-in to the demo service.
set -euo pipefail
stage=$1
if [ -z "${QV_UNDER_XVFB:-}" ]; then
  QV_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

work=$(mktemp -d)
source_dir="$(cd "$(dirname "$0")/../../.." && pwd)"
trap '"$source_dir/scripts/demo-down" "$work/demo"; pkill -P $$ 2>/dev/null || true; pkill -f "$work/" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/install/log" "$work/runtime" "$work/machine" "$work/user"
cp "$stage/quorvinkestivane" "$stage/qvkestu" "$work/install/"
cp -r "$stage/data" "$work/install/"
: > "$work/install/log/trace.txt"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime" QV_MACHINE_CONFIG_DIR="$work/machine" QV_USER_CONFIG_DIR="$work/user"
# Set up already: no set-up wizards before the sign-in window.
(cd "$stage" && ./qvsetup set "FIRST INSTALLATION" 1)
cd "$work/install"

fail() { echo "FAIL: $*"; tail -n 20 log/trace.txt 2>/dev/null; exit 1; }
window() { xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
wait_window() { timeout 10 bash -c "until xdotool search --onlyvisible --name '$1' >/dev/null 2>&1; do sleep 0.1; done" || fail "no window '$1'"; }
no_window() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
stop_all() { pkill -f "$work/install/quorvinkestivane" 2>/dev/null || true; sleep 0.3; }

echo "-- started without the launcher: the refusal, nothing else"
"$work/install/quorvinkestivane" &
wait_window '^QuorvinKestivane$'
no_window 'Login' || fail "sign-in window shown without the launcher"
stop_all

echo "-- started through the launcher: the sign-in window"
"$work/install/qvkestu" || fail "launcher ended with $?"
wait_window '^QuorvinKestivane - Login$'

echo "-- a second copy at the sign-in window ends silently"
timeout 10 "$work/install/quorvinkestivane" || fail "second copy did not end cleanly"
grep -q "##I'm here" log/trace.txt && fail "second copy claimed a main window"
[ "$(xdotool search --onlyvisible --name 'QuorvinKestivane' | wc -l)" -eq 1 ] || fail "a second window appeared"
stop_all

echo "-- signed in to the demo service by the command line, a second copy raises the main window"
"$source_dir/scripts/demo-up" "$stage" "$work/demo" --set-up --service-only >/dev/null
# shellcheck disable=SC1091
. "$work/demo/demo.env"
"$work/install/qvkestu" /host:127.0.0.1 /user:demo /pwd:demo1234 || fail "launcher ended with $?"
wait_window '^QuorvinKestivane$'
timeout 10 "$work/install/quorvinkestivane" || fail "second copy did not end cleanly"
grep -q "sign in..(demo)" log/trace.txt || fail "no sign-in in the trace"
grep -q "demo1234" log/trace.txt && fail "the password reached the trace"
grep -q "##I'm here" log/trace.txt || fail "no '##I'm here' in the trace"
wait_window '^QuorvinKestivane$'
[ "$(pgrep -fc "$work/install/quorvinkestivane")" -eq 1 ] || fail "not exactly one copy running"
stop_all

echo "ok"
