#!/usr/bin/env bash
# scripts/install-user into a scratch home: the installer's settings (the install folder as
# "UPDATER PATH", recordings in the user's folder), the installation key for its owner
# only, and the update hand-over that the installed program then runs at its end.
set -euo pipefail
stage="$(cd "$1" && pwd)"
if [ -z "${QV_UNDER_XVFB:-}" ]; then
  QV_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
source_dir="$(cd "$(dirname "$0")/../../.." && pwd)"
work=$(mktemp -d)
install_dir="$work/home/.local/share/QuorvinKestivane"
cleanup() {
  local pid
  for pid in $(pgrep -f "^$install_dir/quorvinkestivane" || true); do kill "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; [ -f "$install_dir/log/trace.txt" ] && tail -n 20 "$install_dir/log/trace.txt"; exit 1; }
until_true() {  # seconds, command...
  local limit=$1; shift
  for _ in $(seq 1 $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

mkdir -p "$work/home" "$work/runtime" "$work/machine" "$work/user"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
  QV_MACHINE_CONFIG_DIR="$work/machine" QV_USER_CONFIG_DIR="$work/user"
QV_BUILD_DIR="$(realpath --relative-to="$source_dir" "$stage/..")" \
  "$source_dir/scripts/install-user" >/dev/null || fail "install-user ended with $?"
cd "$install_dir"

echo "-- what the installer records"
[ "$(./qvsetup get "UPDATER PATH")" = "$install_dir" ] || fail "UPDATER PATH is '$(./qvsetup get "UPDATER PATH")'"
[ "$(./qvsetup get "RECORDINGS IN USER FOLDER")" = 1 ] || fail "recordings stay beside the engine"

echo "-- the installation key is its owner's alone"
[ "$(stat -c %a data/protect.key)" = 600 ] || fail "data/protect.key has mode $(stat -c %a data/protect.key)"

echo "-- the installed program hands the updater over when it ends"
./qvsetup set "FIRST INSTALLATION" 1  # past the set-up wizards
rm -f qvkestu2
./qvsetup set "FIRST INSTALLATION" 1  # no set-up wizards before the sign-in
: > log/trace.txt
./qvkestu || fail "launcher ended with $?"
login=""
until_true 15 xdotool search --onlyvisible --name '^QuorvinKestivane - Login$' || fail "no sign-in window"
login=$(xdotool search --onlyvisible --name '^QuorvinKestivane - Login$' | head -n 1)
running() { pgrep -f "^$install_dir/quorvinkestivane" >/dev/null; }
# Exit: the program ends through its shut-down steps.
for _ in 1 2 3; do
  xdotool key --window "$login" Escape 2>/dev/null || true
  until_true 3 bash -c "! pgrep -f '^$install_dir/quorvinkestivane'" && break
done
running && fail "the program did not end on Exit"
[ -f qvkestu2 ] || fail "no qvkestu2: the end-of-program hand-over did not run"
cmp -s qvkestu qvkestu2 || fail "qvkestu2 is not a copy of the updater"
echo "ok"
