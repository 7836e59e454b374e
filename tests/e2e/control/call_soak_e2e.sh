#!/usr/bin/env bash
# Calls in a row through qvctl against the demo gateway, the signed-in program under Xvfb:
# every call connects and ends, and the program's memory, threads and open files do not
# grow with the calls beyond a small bound. The suite makes 10 calls; the full soak is
#   QV_SOAK_CALLS=200 tests/e2e/control/call_soak_e2e.sh build/stage
# Each call's figures are kept in QV_E2E_SHOTS (or the scratch folder) as soak.tsv.
set -euo pipefail
stage=$1
calls=${QV_SOAK_CALLS:-10}
# Growth allowed from the second call to the last: the first calls warm caches and pools.
max_fd_growth=${QV_SOAK_MAX_FDS:-4}
max_thread_growth=${QV_SOAK_MAX_THREADS:-3}
max_rss_growth_kb=${QV_SOAK_MAX_RSS_KB:-16384}
# shellcheck source=../e2e_lib.sh
source "$(dirname "$0")/../e2e_lib.sh"
e2e_under_xvfb "$@"
e2e_begin
e2e_demo_account "$stage"
e2e_known_open_network

./qvkestu || fail "launcher ended with $?"
until_true 20 ./qvctl state || fail "the control socket does not answer"
idle() { ./qvctl state | grep -q idle; }
until_true 20 idle || fail "not idle after sign-in"
pid=$(pgrep -f "^$work/install/quorvinkestivane" | head -n 1)
[ -n "$pid" ] || fail "the program is not running"

count() { grep -c -- "$1" log/trace.txt || true; }
more_than() { [ "$(count "$1")" -gt "$2" ]; }
figures() {  # rss-kb threads fds
  echo "$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status")" \
       "$(awk '/^Threads:/ {print $2}' "/proc/$pid/status")" \
       "$(find "/proc/$pid/fd" -mindepth 1 -maxdepth 1 | wc -l)"
}
table="$shots/soak.tsv"
printf 'call\trss_kb\tthreads\tfds\n' > "$table"
connected=$(count "call status : 4")
ended=$(count "call status : 1")
for call in $(seq 1 "$calls"); do
  out=$(./qvctl dial 44 2079460958) || fail "call $call: the dial was refused: $out"
  until_true 20 more_than "call status : 4" "$connected" ||
    fail "call $call did not connect"
  connected=$((connected + 1))
  ./qvctl --timeout 20 hangup >/dev/null || fail "call $call: the hang-up got no answer"
  until_true 20 more_than "call status : 1" "$ended" || fail "call $call did not end"
  ended=$((ended + 1))
  until_true 10 idle || fail "call $call: not idle after it"
  read -r rss threads fds < <(figures)
  printf '%s\t%s\t%s\t%s\n' "$call" "$rss" "$threads" "$fds" >> "$table"
  [ "$call" = 2 ] && { base_rss=$rss; base_threads=$threads; base_fds=$fds; }
done
[ "$calls" -ge 2 ] || { echo "ok"; exit 0; }
[ "$(count "call status : 5")" -ge "$calls" ] || fail "not every call reached its end state"
# Workers of the last call's report and balance refresh may still be at work: a leak is
# what stays once they are done.
within_bounds() {
  read -r rss threads fds < <(figures)
  [ $((fds - base_fds)) -le "$max_fd_growth" ] && [ $((threads - base_threads)) -le "$max_thread_growth" ]
}
until_true 10 within_bounds || true
read -r rss threads fds < <(figures)
echo "after call 2: rss ${base_rss} kB, $base_threads threads, $base_fds fds;" \
     "after call $calls: rss $rss kB, $threads threads, $fds fds"
[ $((fds - base_fds)) -le "$max_fd_growth" ] || fail "open files grew from $base_fds to $fds"
[ $((threads - base_threads)) -le "$max_thread_growth" ] ||
  fail "threads grew from $base_threads to $threads"
[ $((rss - base_rss)) -le "$max_rss_growth_kb" ] ||
  fail "memory grew from $base_rss kB to $rss kB over $((calls - 2)) calls"
echo "ok"
