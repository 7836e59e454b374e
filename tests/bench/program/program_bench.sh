#!/usr/bin/env bash
# The signed-in program under Xvfb against the demo service and its sipp gateway:
#   - resident memory (and its private dirty part) 10 s after the main window is up;
#   - CALLS calls placed and hung up through qvctl, then the same figures again, with the
#     file descriptors and threads the calls left behind;
#   - dial to connected: from `qvctl dial` to "call status : 4" in the trace (median),
#     the password prompt off.
# Prints one RESULT line per figure: RESULT <figure> ours <value> <unit>.
# With --check it is a test: it fails when the calls after the first two (which open what
# stays open: sound streams, icon caches) left file descriptors or threads behind.
#
#   program_bench.sh STAGE [CALLS] [--check]        (CALLS defaults to 50)
set -euo pipefail
stage=$1
calls=${2:-50}
check=0
settle=10  # seconds at rest before the idle figures, as a user would leave it
[ "${3:-}" = --check ] && check=1 && settle=1
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=../../e2e/e2e_lib.sh
source "$here/../../e2e/e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_install "$stage"
e2e_demo_up --remember demo demo1234
cd "$work/install"
./qvsetup set "ASK PASSWORD" 0

./qvkestu || fail "launcher ended with $?"
until_true 30 visible '^QuorvinKestivane$' || fail "no signed-in main window"
until_true 10 ./qvctl state || fail "the control socket does not answer"
pid=$(pgrep -f "^$work/install/quorvinkestivane" | head -n 1)

# Thread-pool workers Qt keeps for a while after painting are not the program's own.
own_threads() {
  local t n=0
  for t in /proc/"$pid"/task/*; do
    [ "$(cat "$t/comm" 2>/dev/null)" = "Thread (pooled)" ] || n=$((n + 1))
  done
  echo "$n"
}
rss_mb() { awk '/^Rss:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/smaps_rollup"; }
dirty_mb() { awk '/^Private_Dirty:/ {printf "%.1f", $2 / 1024}' "/proc/$pid/smaps_rollup"; }
fds() { find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l; }
# After a call its sound streams and their threads wind down for a few seconds: with a
# thread count given, the figures are read once the program is back to at most that many
# threads (at most 20 s), and once the counts held still for a second.
snapshot() {
  local threads_at_rest=${1:-} seen="" now steady=0
  for _ in $(seq 1 40); do
    now="$(fds) $(own_threads)"
    if [ -n "$threads_at_rest" ] && [ "${now#* }" -gt "$threads_at_rest" ]; then
      steady=0
    elif [ "$now" = "$seen" ]; then
      steady=$((steady + 1))
      [ "$steady" -ge 2 ] && break
    else
      steady=0
    fi
    seen=$now
    sleep 0.5
  done
  echo "$(rss_mb) $(dirty_mb) $now"
}

sleep "$settle"
read -r idle_rss idle_dirty idle_fds idle_threads < <(snapshot)

call_once() {
  local ms
  ms=$(python3 "$here/time_to_trace_line.py" log/trace.txt "call status : 4" 20 ./qvctl dial 1 4155550123) ||
    fail "call $1 did not connect"
  ./qvctl --timeout 20 hangup >/dev/null || fail "call $1: hang-up not answered"
  until_true 10 trace_has_idle || fail "call $1 did not end"
  echo "$ms"
}
# Idle again: the control socket says so (the call report and refresh are done).
trace_has_idle() { ./qvctl state | grep -q idle; }

setups=()
for i in $(seq 1 "$calls"); do
  setups+=("$(call_once "$i")")
  [ "$i" = 2 ] && read -r _ _ warm_fds warm_threads < <(snapshot "$idle_threads")
done
sleep $((settle / 2 + 1))
read -r after_rss after_dirty after_fds after_threads < <(snapshot "$idle_threads")
# What is open then, for a look when the count grew.
ls -l "/proc/$pid/fd" | awk 'NR > 1 {print "open:", $(NF)}' | sort | uniq -c | sort -rn
median() { sort -n | awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else printf "%.1f\n", (a[NR/2]+a[NR/2+1])/2}'; }
setup_median=$(printf '%s\n' "${setups[@]}" | median)

echo "idle after sign-in: RSS $idle_rss MB (private dirty $idle_dirty MB), $idle_fds fds, $idle_threads threads"
echo "after $calls calls:  RSS $after_rss MB (private dirty $after_dirty MB), $after_fds fds, $after_threads threads"
echo "dial to connected: median $setup_median ms (${setups[*]})"
echo "RESULT program_idle_rss_mb ours $idle_rss MB"
echo "RESULT program_idle_private_dirty_mb ours $idle_dirty MB"
echo "RESULT program_rss_after_calls_mb ours $after_rss MB calls=$calls"
echo "RESULT program_rss_growth_mb ours $(awk -v a="$after_rss" -v b="$idle_rss" 'BEGIN {printf "%.1f", a - b}') MB calls=$calls"
# Growth per call: from the end of the second call (the first calls open what stays open).
if [ "$calls" -gt 2 ]; then
  echo "opened by the first two calls: $((warm_fds - idle_fds)) fds, $((warm_threads - idle_threads)) threads"
  echo "RESULT program_fd_growth ours $((after_fds - warm_fds)) fds calls=3..$calls"
  echo "RESULT program_thread_growth ours $((after_threads - warm_threads)) threads calls=3..$calls"
fi
echo "RESULT program_dial_connected_ms ours $setup_median ms calls=$calls"
if [ "$check" = 1 ]; then
  [ "$calls" -gt 2 ] || fail "--check needs more than two calls"
  [ "$after_fds" -le "$warm_fds" ] || { ls -l "/proc/$pid/fd"; fail "file descriptors grew from $warm_fds to $after_fds"; }
  [ "$after_threads" -le "$warm_threads" ] || fail "threads grew from $warm_threads to $after_threads"
  echo "ok"
fi
