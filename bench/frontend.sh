#!/bin/bash
# Front-end figures, side by side with a bare SDL2 program that opens the
# same window and presents one frame: time to the first frame, idle CPU,
# CPU during a game, resident memory, the software redraw time, and how late
# a removed card, the end of a game and a turned card reach the screen.
# usage: bench/frontend.sh [BUILD_DIR]   (default: build; needs Xvfb, xdotool)
# The game's sound goes to SDL's dummy driver unless SDL_AUDIODRIVER says
# otherwise (disk, for one, writes it to SDL_DISKAUDIOFILE).
set -u
BUILD=$(realpath "${1:-build}")
GAME=$BUILD/tramberla
BARE=$BUILD/bench/frontend_bare
REDRAW=$BUILD/bench/frontend_redraw
ENDGAME=$BUILD/bench/frontend_endgame
for f in "$GAME" "$BARE" "$REDRAW" "$ENDGAME"; do [ -x "$f" ] || { echo "missing $f: build first"; exit 1; }; done
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "$tool is not installed"; exit 1; }; done
[ -d "$BUILD/Tramberla/Dati" ] || { echo "no data tree staged in $BUILD/Tramberla"; exit 1; }

WORK=$(mktemp -d /tmp/tramberla-bench-XXXXXX)
cp -r "$BUILD/Tramberla" "$WORK/"
PID=
cleanup() { [ -n "$PID" ] && kill "$PID" 2>/dev/null; kill "$XVFB" 2>/dev/null; wait 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB=$!
for _ in $(seq 50); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$WORK/display")" SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} TRAMBERLA_BENCH_FIRST_FRAME=1
[ "$SDL_AUDIODRIVER" = disk ] && export SDL_DISKAUDIOFILE=${SDL_DISKAUDIOFILE:-$WORK/audio.raw}
HZ=$(getconf CLK_TCK)

launch() {  # program -> PID; start time in $T0
  : >"$WORK/err"
  T0=$(date +%s.%N)
  (cd "$WORK" && exec "$1" 2>"$WORK/err") &
  PID=$!
}
first_frame_ms() {
  for _ in $(seq 200); do grep -q first-frame "$WORK/err" && break; sleep 0.02; done
  awk -v t0="$T0" '/first-frame/ { printf "%.0f", ($2 - t0) * 1000; exit }' "$WORK/err"
}
stop() { kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; PID=; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$PID/stat"; }
rss_mb() { awk -v k="$1" '$1 == k":" { printf "%.1f", $2 / 1024 }' "/proc/$PID/status"; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Time to the first presented frame, five runs each.
for prog in "$BARE" "$GAME"; do
  for _ in 1 2 3 4 5; do
    launch "$prog"
    first_frame_ms
    echo
    stop
  done | median >"$WORK/first.$(basename "$prog")"
done

# Idle: the start screen once the splash and its welcome jingle are over and
# the audio device is paused again (the bare window after its frame).
idle() {  # program -> "cpu% rss"
  launch "$1"
  sleep 12
  local a b
  a=$(cpu_ticks); sleep 10; b=$(cpu_ticks)
  echo "$(awk -v d=$((b - a)) -v hz="$HZ" 'BEGIN { printf "%.1f", d * 100 / hz / 10 }') $(rss_mb VmRSS)"
  stop
}
read -r BARE_CPU BARE_RSS < <(idle "$BARE")
read -r GAME_CPU GAME_RSS < <(idle "$GAME")

# The same with the name box clicked, its caret blinking.
launch "$GAME"
sleep 12
xdotool mousemove 940 975 click 1
a=$(cpu_ticks); sleep 10; b=$(cpu_ticks)
FOCUS_CPU=$(awk -v d=$((b - a)) -v hz="$HZ" 'BEGIN { printf "%.1f", d * 100 / hz / 10 }')
stop

# A game: Enter in the name box, then a card clicked every half second.
launch "$GAME"
sleep 5
xdotool mousemove 940 975 click 1; sleep 0.3; xdotool key Return; sleep 5
a=$(cpu_ticks)
for i in $(seq 20); do
  col=$(( (i - 1) % 6 )); row=$(( (i - 1) / 6 % 3 ))
  xdotool mousemove $(( (450 + 2500 * col + 900) * 1875 / 15000 )) $(( (570 + 3675 * row + 1400) * 1406 / 15000 )) click 1
  sleep 0.5
done
b=$(cpu_ticks)
PLAY_CPU=$(awk -v d=$((b - a)) -v hz="$HZ" 'BEGIN { printf "%.1f", d * 100 / hz / 10 }')
PLAY_HWM=$(rss_mb VmHWM)
stop

printf '\n%-44s %12s %12s   %s\n' "1920x1080 under Xvfb" "bare SDL2" "tramberla" "target"
printf '%-44s %12s %12s   %s\n' "first frame after exec (ms, median of 5)" "$(cat "$WORK/first.frontend_bare")" \
  "$(cat "$WORK/first.tramberla")" "<= 1.5x bare"
printf '%-44s %12s %12s   %s\n' "idle CPU, start screen, 10 s (%)" "$BARE_CPU" "$GAME_CPU" "<= bare"
printf '%-44s %12s %12s   %s\n' "idle CPU, name box focused, 10 s (%)" "-" "$FOCUS_CPU" "<= 0.1"
printf '%-44s %12s %12s   %s\n' "CPU during a game, 10 s (%)" "-" "$PLAY_CPU" ""
printf '%-44s %12s %12s   %s\n' "resident memory, idle (MB)" "$BARE_RSS" "$GAME_RSS" "<= bare + 40"
printf '%-44s %12s %12s   %s\n' "peak resident memory during the game (MB)" "-" "$PLAY_HWM" ""
echo
"$REDRAW" "$WORK/"
echo
"$ENDGAME" "$WORK/"
