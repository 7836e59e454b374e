#!/usr/bin/env bash
# with_sound_server.sh STAGE_DIR PROGRAM [ARGS...]
# Runs PROGRAM in STAGE_DIR under its own X server (xvfb-run -a) and its own PulseAudio
# server: a null sink, a silent source and a 440 Hz sine source, as the demo gateway has.
set -euo pipefail
stage="$1"; shift
rundir="$(mktemp -d "${TMPDIR:-/tmp}/qv-audio-wizard.XXXXXX")"
pulse_pid=""
cleanup() {
  if [ -n "$pulse_pid" ]; then kill "$pulse_pid" 2>/dev/null || true; wait "$pulse_pid" 2>/dev/null || true; fi
  rm -rf "$rundir"
}
trap cleanup EXIT
mkdir -p "$rundir/pulse"
PULSE_RUNTIME_PATH="$rundir/pulse" PULSE_STATE_PATH="$rundir/pulse" \
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --use-pid-file=no \
    --log-target=stderr \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$rundir/pulse/native" \
    -L "module-null-sink sink_name=qv_null sink_properties=device.description=QvNullSink" \
    -L "module-null-source source_name=qv_null_source description=QvNullSource" \
    -L "module-sine-source source_name=qv_sine rate=16000 frequency=440" \
    -L "module-always-sink" 2>"$rundir/pulse.log" &
pulse_pid=$!
for _ in $(seq 1 50); do [ -S "$rundir/pulse/native" ] && break; sleep 0.1; done
if [ ! -S "$rundir/pulse/native" ]; then
  echo "the sound server did not come up:" >&2
  cat "$rundir/pulse.log" >&2
  exit 1
fi
export PULSE_SERVER="unix:$rundir/pulse/native"
export QV_TEST_HOME="$rundir"
cd "$stage"
xvfb-run -a -s "-screen 0 1024x768x24" "$@"
