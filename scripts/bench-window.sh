#!/usr/bin/env bash
# Measures the window display on a virtual X server (Xvfb): key-to-picture time (in-process,
# bench_window), CPU over 10 s of waiting with nothing blinking and with a blinking word on the
# screen, peak memory, and the time SIGTERM takes to end it; for SDL's software renderer (the
# program's choice) and for its OpenGL one. DOSBox waiting at its prompt took 68.9 MB on the
# machine where these figures were first taken.
# Usage: scripts/bench-window.sh [--idle-seconds=N]
set -euo pipefail
cd "$(dirname "$0")/.."
idle=10
for arg in "$@"; do
    case "$arg" in
        --idle-seconds=*) idle="${arg#*=}" ;;
        *) echo "usage: $0 [--idle-seconds=N]" >&2; exit 2 ;;
    esac
done
./scripts/deps.sh
extra=()
for p in xvfb xdotool; do dpkg -s "$p" >/dev/null 2>&1 || extra+=("$p"); done
if [ ${#extra[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${extra[@]}"
fi
build=build-window-bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVIN_TESTS=OFF \
      -DZORVIN_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target zorvin bench_window >/dev/null

work=$(mktemp -d)
screen=99
while [ -e "/tmp/.X11-unix/X$screen" ]; do screen=$((screen + 1)); done
Xvfb ":$screen" -screen 0 1920x1200x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=":$screen"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

echo "Key to picture (SDL event in, picture presented), software renderer:"
"$build/bench/bench_window" --benchmark_format=console 2>/dev/null | grep '^BM_' |
    awk '{printf "  %-36s %8s %s\n", $1, $2, $3}'

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
waitFor() {  # waitFor FILE TEXT: until TEXT is in FILE (30 s at most)
    for _ in $(seq 300); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
    echo "timed out waiting for '$2' in $1" >&2; return 1
}
key() {  # key EVENTS KEY: types KEY into the focused window and waits until it has been read
    local before
    before=$(grep -c " key " "$1" || true)
    xdotool key "$2"
    for _ in $(seq 50); do [ "$(grep -c " key " "$1" || true)" -gt "$before" ] && break; sleep 0.1; done
    sleep 0.5  # the box animations that follow
}

measure() {  # measure NAME ENV...: one live run in the window
    local name=$1; shift
    local events="$work/$name.events"
    env "$@" "$build/src/zorvin" --display=window --mute --scale=2 --events="$events" \
        content/passages >"$work/$name.out" 2>&1 &
    local pid=$!
    waitFor "$events" " delay 50"  # the tune is over: the banner runs until a key
    xdotool windowfocus --sync "$(xdotool search --sync --pid "$pid" 2>/dev/null | head -1)"
    key "$events" space   # the opening screen, which waits for a key: nothing blinks
    sleep 1
    local a b quiet blink
    a=$(ticks "$pid"); sleep "$idle"; b=$(ticks "$pid"); quiet=$((b - a))
    key "$events" space   # the help page
    key "$events" space   # the passage menu
    key "$events" Return  # the first passage
    key "$events" F10     # its dictionary: at the first gap it has no words yet, and says so
    sleep 1               # in a blinking line
    a=$(ticks "$pid"); sleep "$idle"; b=$(ticks "$pid"); blink=$((b - a))
    local peak
    peak=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    local t0 t1
    t0=$(date +%s%N)
    kill -TERM "$pid"
    local code=0
    wait "$pid" || code=$?
    t1=$(date +%s%N)
    printf "  %-10s %6.1f MB %10s %10s %9s ms %6s\n" "$name" "$(echo "$peak / 1024" | bc -l)" \
        "$quiet" "$blink" "$(((t1 - t0) / 1000000))" "$code"
}

echo
echo "Live window at 2x (1280x800), ${idle} s of waiting each; CPU in clock ticks of $(getconf CLK_TCK) a second:"
printf "  %-10s %9s %10s %10s %12s %6s\n" renderer "peak RSS" "CPU quiet" "CPU blink" \
    "SIGTERM" "exit"
measure software
measure opengl SDL_RENDER_DRIVER=opengl SDL_FRAMEBUFFER_ACCELERATION=1
printf "  %-10s %6.1f MB\n" "DOSBox" 68.9
