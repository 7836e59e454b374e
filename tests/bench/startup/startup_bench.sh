#!/usr/bin/env bash
# Start-up figures under Xvfb, median of RUNS: launcher start -> sign-in window mapped;
# launcher start -> signed-in main window mapped (automatic sign-in to the demo service);
# resident memory of the signed-in program 10 s later.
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

signin=() main=() rss=()
for run in $(seq 1 "$runs"); do
  export QV_USER_CONFIG_DIR="$work/user-$run-a"
  start=$(now_ms); ./qvkestu; signin+=("$(wait_mapped "$start" '^QuorvinKestivane - Login$')"); stop

  export QV_USER_CONFIG_DIR="$work/user-$run-b"
  printf 'demo1234\n' | ./qvsetup remember demo
  start=$(now_ms); ./qvkestu; main+=("$(wait_mapped "$start" '^QuorvinKestivane$')")
  sleep 10
  pid=$(pgrep -f "$work/install/quorvinkestivane" | head -n 1)
  rss+=("$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")")
  stop
done
echo "sign-in window mapped:       median $(printf '%s\n' "${signin[@]}" | median) ms  (${signin[*]})"
echo "signed-in main window:       median $(printf '%s\n' "${main[@]}" | median) ms  (${main[*]})"
echo "idle resident memory at 10s: median $(printf '%s\n' "${rss[@]}" | median) MB  (${rss[*]})"
