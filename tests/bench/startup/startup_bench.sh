#!/usr/bin/env bash
# Start-up figures under Xvfb, median of RUNS: launcher start -> sign-in window mapped;
# launcher start -> signed-in main window mapped (automatic sign-in to the demo service);
# resident memory of the signed-in program 10 s later. Next to them, in the same run:
# linphone-desktop's start -> first window mapped and its resident memory 10 s later, each
# start with a fresh home (Debian's linphone-desktop package is installed here when
# missing; QV_BENCH_NO_PEERS=1 leaves it out).
# Prints one RESULT line per figure: RESULT <figure> <client> <value> <unit>.
#
#   startup_bench.sh STAGE [RUNS]
set -euo pipefail
stage="$(cd "$1" && pwd)"
runs=${2:-5}
if [ -z "${QV_UNDER_XVFB:-}" ]; then
  QV_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
source_dir="$(cd "$(dirname "$0")/../../.." && pwd)"
work=$(mktemp -d)
trap 'pkill -f "$work/install/quorvinkestivane" 2>/dev/null || true; "$source_dir/scripts/demo-down" "$work/demo" || true; rm -rf "$work"' EXIT
cp -r "$stage" "$work/install"
rm -rf "$work/install/demo/demo-state"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
"$source_dir/scripts/demo-up" "$work/install" "$work/demo" --set-up >/dev/null
# shellcheck disable=SC1091
. "$work/demo/demo.env"
cd "$work/install"

now_ms() { date +%s%3N; }
# Milliseconds from `start` until a visible window named like $1 exists.
wait_mapped() {
  local start=$1 name=$2
  for _ in $(seq 1 4000); do
    xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 && { echo $(( $(now_ms) - start )); return; }
    sleep 0.005
  done
  echo "timeout"
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
stop() { pkill -f "$work/install/quorvinkestivane" 2>/dev/null || true; sleep 0.5; }
rss_of() { awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$1/status"; }

signin=() main=() rss=()
for run in $(seq 1 "$runs"); do
  export QV_USER_CONFIG_DIR="$work/user-$run-a"
  start=$(now_ms); ./qvkestu; signin+=("$(wait_mapped "$start" '^QuorvinKestivane - Login$')"); stop

  export QV_USER_CONFIG_DIR="$work/user-$run-b"
  printf 'demo1234\n' | ./qvsetup remember demo
  start=$(now_ms); ./qvkestu; main+=("$(wait_mapped "$start" '^QuorvinKestivane$')")
  sleep 10
  pid=$(pgrep -f "$work/install/quorvinkestivane" | head -n 1)
  rss+=("$(rss_of "$pid")")
  stop
done
signin_ms=$(printf '%s\n' "${signin[@]}" | median)
main_ms=$(printf '%s\n' "${main[@]}" | median)
rss_mb=$(printf '%s\n' "${rss[@]}" | median)
echo "sign-in window mapped:       median $signin_ms ms  (${signin[*]})"
echo "signed-in main window:       median $main_ms ms  (${main[*]})"
echo "idle resident memory at 10s: median $rss_mb MB  (${rss[*]})"
echo "RESULT startup_signin_window_ms ours $signin_ms ms"
echo "RESULT startup_main_window_ms ours $main_ms ms"
echo "RESULT startup_idle_rss_mb ours $rss_mb MB"

# --- linphone-desktop, the same way: fresh home, first window of its own mapped ----------
[ "${QV_BENCH_NO_PEERS:-0}" = 1 ] && exit 0
if ! command -v linphone >/dev/null; then
  as_root=()
  [ "$(id -u)" = 0 ] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q linphone-desktop >/dev/null ||
    echo "linphone-desktop could not be installed: its figures are left out"
fi
command -v linphone >/dev/null || exit 0
# Milliseconds from `start` until process $2 has a visible window.
wait_pid_mapped() {
  local start=$1 pid=$2
  for _ in $(seq 1 4000); do
    xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1 && { echo $(( $(now_ms) - start )); return; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
  done
  echo "timeout"
}
peer_first=() peer_rss=()
for run in $(seq 1 "$runs"); do
  home="$work/linphone-home-$run"
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  # It wants a session bus; one of its own, started before the clock.
  bus=$(HOME="$home" dbus-daemon --session --fork --print-address=1 --print-pid=1)
  bus_address=$(echo "$bus" | sed -n 1p)
  bus_pid=$(echo "$bus" | sed -n 2p)
  start=$(now_ms)
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
    XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" \
    DBUS_SESSION_BUS_ADDRESS="$bus_address" linphone >"$home/linphone.log" 2>&1 &
  peer=$!
  peer_first+=("$(wait_pid_mapped "$start" "$peer")")
  sleep 10
  peer_rss+=("$(rss_of "$peer" 2>/dev/null || echo timeout)")
  kill "$peer" 2>/dev/null || true
  wait "$peer" 2>/dev/null || true
  kill "$bus_pid" 2>/dev/null || true
done
peer_first_ms=$(printf '%s\n' "${peer_first[@]}" | median)
peer_rss_mb=$(printf '%s\n' "${peer_rss[@]}" | median)
echo "linphone-desktop first window: median $peer_first_ms ms  (${peer_first[*]})"
echo "linphone-desktop memory at 10s: median $peer_rss_mb MB  (${peer_rss[*]})"
echo "RESULT startup_first_window_ms linphone-desktop $peer_first_ms ms"
echo "RESULT startup_idle_rss_mb linphone-desktop $peer_rss_mb MB"
