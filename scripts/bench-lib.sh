# Sourced by the bench scripts that run the game in a window or with sound: a temporary folder
# "$work" removed on exit; start_xvfb, a private X server, and start_pulse, a private sound
# server whose one sink plays into nothing at the pace of a sound card (a real audio device as
# far as SDL can tell); both stopped on exit.
work=$(mktemp -d)
xvfb_pid=""
pulse_pid=""
drain_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "$drain_pid" ] && kill "$drain_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb on the first free display number from 90 up and waits for its socket; sets
# display to that number.
start_xvfb() {
  display=90
  while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 2560x1440x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
}

# Starts PulseAudio on a socket of its own in "$work" and points SDL at it (SDL_AUDIODRIVER=
# pulseaudio, PULSE_SERVER). Its sink is a pipe sink clocked by the system clock, drained into
# /dev/null: it asks for sound every few milliseconds as a sound card does. (Its null sink asks
# in blocks of up to two seconds, and SDL's closing of a device waits for the next ask.)
# Without pulseaudio installed it says so and returns 1; the caller decides whether that is fatal.
start_pulse() {
  command -v pulseaudio >/dev/null || { echo "bench: pulseaudio is not installed (scripts/deps.sh)" >&2; return 1; }
  mkdir -p "$work/pulse"
  HOME="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" pulseaudio -n --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --disallow-exit --log-target=stderr \
    -L "module-pipe-sink sink_name=bench file=$work/pulse/sink use_system_clock_for_timing=yes" \
    -L "module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" >"$work/pulse/log" 2>&1 &
  pulse_pid=$!
  for _ in $(seq 100); do [ -S "$work/pulse/native" ] && break; sleep 0.05; done
  [ -p "$work/pulse/sink" ] && { cat "$work/pulse/sink" >/dev/null & drain_pid=$!; }
  [ -S "$work/pulse/native" ] || { echo "bench: pulseaudio did not start: $(tail -1 "$work/pulse/log")" >&2; return 1; }
  export PULSE_SERVER="unix:$work/pulse/native" SDL_AUDIODRIVER=pulseaudio
}
