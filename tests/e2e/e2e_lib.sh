# e2e_lib.sh  sourced by the end-to-end scripts: each runs on an X display of its own, in a
# scratch folder of its own (runtime folder, user profile, a copy of the staged install, the
# demo set on free ports), with the waits and checks every script uses.
#
#   source "$(dirname "$0")/../e2e_lib.sh"
#   e2e_under_xvfb "$@"          # re-runs the script under xvfb-run unless it is there
#   e2e_begin                    # $source_dir, $work, $shots; cleaned up on exit
#   e2e_install STAGE            # a private copy of STAGE in $work/install, tracing on
#   e2e_demo_up [demo-up options]  # the demo set for that install, which counts as set up
#                                  # (no first-run wizards); sources demo.env
#   e2e_demo_account STAGE       # both of these with the demo account remembered, then in
#                                # $work/install with calls going without the password prompt
#   e2e_known_open_network       # the network counts as detected open: no detection runs
#
# A script adds its own clean-up with e2e_on_exit 'command'.

e2e_under_xvfb() {
  if [ -z "${QV_UNDER_XVFB:-}" ]; then
    QV_UNDER_XVFB=1 exec xvfb-run -a -s "-screen 0 ${QV_E2E_SCREEN:-1280x1024x24}" \
      bash ${QV_E2E_TRACE:+-x} "$0" "$@"
  fi
}

e2e_cleanups=()
e2e_on_exit() { e2e_cleanups+=("$1"); }
e2e_cleanup() {
  local i
  for ((i = ${#e2e_cleanups[@]} - 1; i >= 0; i--)); do eval "${e2e_cleanups[$i]}" || true; done
}

e2e_begin() {
  source_dir="$(cd "$(dirname "$0")/../../.." && pwd)"
  work=$(mktemp -d)
  shots=${QV_E2E_SHOTS:-$work/shots}
  mkdir -p "$shots" "$work/runtime" "$work/user"
  chmod 700 "$work/runtime"
  export XDG_RUNTIME_DIR="$work/runtime" QV_USER_CONFIG_DIR="$work/user"
  # Machine settings too stay in the run's folder until the demo set names its own.
  export QV_MACHINE_CONFIG_DIR="$work/machine"
  # Window titles are looked for as UTF-8 whatever locale the caller has: xdotool matches
  # them in the locale's character set, and under a plain C locale it finds no ログイン.
  export LC_ALL=C.UTF-8
  e2e_on_exit 'rm -rf "$work"'
  trap e2e_cleanup EXIT
}

# The program this script started, by its own install path: never another run's.
e2e_stop_program() {
  local program="$work/install/quorvinkestivane" pid
  for pid in $(pgrep -f "^$program" || true); do kill "$pid" 2>/dev/null || true; done
  for _ in $(seq 1 100); do pgrep -f "^$program" >/dev/null || return 0; sleep 0.1; done
  return 1
}

e2e_install() {
  cp -r "$1" "$work/install"
  rm -rf "$work/install/demo/demo-state"
  rm -f "$work/install/data/redial.dat"
  : > "$work/install/log/trace.txt"
  e2e_on_exit 'e2e_stop_program'
}

e2e_demo_up() {
  e2e_on_exit '"$source_dir/scripts/demo-down" "$work/demo" >/dev/null 2>&1'
  "$source_dir/scripts/demo-up" "$work/install" "$work/demo" --set-up "$@" >/dev/null
  # shellcheck disable=SC1091
  . "$work/demo/demo.env"
}

e2e_demo_account() {
  e2e_install "$1"
  e2e_demo_up --remember demo demo1234
  cd "$work/install"
  # The password was given at sign-in and remembered.
  ./qvsetup set "ASK PASSWORD" 0
}

e2e_known_open_network() {
  ./qvsetup set "NETWORK DETECT" 100
  ./qvsetup set "NETWORK TYPE" 0
  ./qvsetup set "ORG NETWORK TYPE" 0
}

fail() {
  echo "FAIL: $*"
  import -window root "$shots/failure.png" 2>/dev/null || true
  cp log/trace.txt "$shots/trace.txt" 2>/dev/null || true
  grep -v "linphone: rtp_parse" log/trace.txt 2>/dev/null | tail -n 40 || true
  exit 1
}

until_true() {  # seconds, command...
  local limit=$1; shift
  for _ in $(seq 1 $((limit * 10))); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# A UDP port nobody holds now, for a peer of this script's own.
free_port() {
  python3 -c 'import socket; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# The scripts work in the install folder: its log/trace.txt is the program's.
trace_has() { grep -q -- "$1" log/trace.txt; }
shot() { import -window root "$shots/$1.png"; }

# --- the tray and the windows, as trayer and xdotool see them ---------------------------

# trayer as the XEmbed tray host (not a status-notifier host on some session bus).
e2e_start_tray() {
  unset DBUS_SESSION_BUS_ADDRESS
  trayer --edge top --align right --widthtype request --height 32 --expand false \
    --transparent false --tint 0x404040 >/dev/null 2>&1 &
  e2e_tray_pid=$!
  e2e_on_exit 'kill "$e2e_tray_pid" 2>/dev/null'
}

# Sets $main to the signed-in main window, when it is on screen.
find_main_window() {
  main=$(xdotool search --onlyvisible --name '^QuorvinKestivane$' | head -n 1)
  [ -n "$main" ]
}
running() { pgrep -f "$work/install/quorvinkestivane" >/dev/null; }
trace_count() { grep -c -- "$1" log/trace.txt || true; }
visible() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Our icons in the tray host, in its order: the windows trayer embedded for us.
tray_icons() {
  local tray
  tray=$(xwininfo -root -tree | awk '/\("panel" "trayer"\)/ {print $1; exit}')
  [ -n "$tray" ] || return 1
  xwininfo -tree -id "$tray" | awk '/"quorvinkestivane"/ {print $1}' | grep .
}
# Sets X, Y, WIDTH and HEIGHT to window $1's place on the screen.
geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  WIDTH=$(echo "$info" | sed -n 's/.*Width: *//p')
  HEIGHT=$(echo "$info" | sed -n 's/.*Height: *//p')
}
# Clicks button $2 in the middle of window $1.
click_window() {
  geometry "$1"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click "$2"
}
# The pop-up menu open now: our visible window that is neither titled nor in the tray.
open_menu() {
  local icons
  icons=$(tray_icons | tr '\n' ' ')
  xdotool search --onlyvisible --class quorvinkestivane 2>/dev/null | while read -r w; do
    case " $icons " in *" $(printf '0x%x' "$w") "*) continue ;; esac
    name=$(xdotool getwindowname "$w" 2>/dev/null || true)
    case "$name" in QuorvinKestivane*) ;; *) echo "$w" ;; esac
  done | tail -n 1
}
