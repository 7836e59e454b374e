#!/usr/bin/env bash
# first_run_test.sh (through with_sound_server.sh, in the staged folder): a fresh
# installation's first start shows the audio tuning wizard before the sign-in dialog;
# its Cancel goes on to sign-in and writes no device; the next start shows no wizard.
set -euo pipefail
stage="$PWD"
work="$QV_TEST_HOME/first-run"
mkdir -p "$work/runtime" "$work/machine" "$work/user"
chmod 700 "$work/runtime"
cp -a "$stage" "$work/install"
export XDG_RUNTIME_DIR="$work/runtime" QV_MACHINE_CONFIG_DIR="$work/machine" QV_USER_CONFIG_DIR="$work/user"
cd "$work/install"
program="$work/install/quorvinkestivane"
trap 'for pid in $(pgrep -f "^$program" || true); do kill "$pid" 2>/dev/null || true; done' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
window() {  # waits up to 20 s for a visible window named exactly $1
  for _ in $(seq 1 100); do
    w=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}
./qvsetup set "WAVOUT DEV ID" 7
./qvkestu || fail "launcher ended with $?"
wizard=$(window "Audio Tuning Wizard") || fail "no audio tuning wizard at the first start"
if xdotool search --onlyvisible --name "Login" >/dev/null 2>&1; then
  fail "the sign-in dialog came before the wizard"
fi
[ "$(./qvsetup get "FIRST INSTALLATION")" = 1 ] || fail "the first start was not recorded"
# The window may be mapped again as the wizard settles: take the one that stays.
sleep 1
wizard=$(window "Audio Tuning Wizard") || fail "the wizard went away by itself"
xdotool windowfocus --sync "$wizard" key Escape
# The network setup wizard comes next; its Cancel goes on to the sign-in.
network=$(window "Network Setup Wizard") ||
  fail "no network setup wizard after the audio wizard"
xdotool windowfocus --sync "$network" key Escape
window "QuorvinKestivane - Login" >/dev/null || fail "no sign-in dialog after the wizards"
[ "$(./qvsetup get "WAVOUT DEV ID")" = 7 ] || fail "Cancel wrote a playback device"
for pid in $(pgrep -f "^$program" || true); do kill "$pid"; done
for _ in $(seq 1 50); do pgrep -f "^$program" >/dev/null || break; sleep 0.1; done

./qvkestu || fail "launcher ended with $? on the second start"
window "QuorvinKestivane - Login" >/dev/null || fail "no sign-in dialog on the second start"
if xdotool search --onlyvisible --name "^Audio Tuning Wizard$" >/dev/null 2>&1; then
  fail "the wizard came again"
fi
echo "first run: wizard, then sign-in; second run: sign-in"
