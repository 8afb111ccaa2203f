#!/bin/bash
# The game's footprint in the real window under Xvfb, side by side with a bare
# SDL2 program that opens the same window the same way (bench/frontend_bare
# --software) in the same run: time to the first frame, resident memory idle
# and at its peak through a whole game with music, processor time idle and
# while a game plays (against fluidsynth rendering the same music alone),
# and how long after Enter the game's first tune is heard.
#
# usage: bench/footprint.sh [BUILD_DIR]   (default: build; a Release build)
# The tunes are played with the soundfont the package depends on, TimGM6mb,
# whatever the machine's default is; SDL_SOUNDFONTS=/path/to/font.sf2 in
# the environment measures another (FluidR3, say) instead.
# Needs Xvfb, xdotool, ImageMagick's import and fluidsynth; takes about
# five minutes, most of it three whole games played through the window by
# tests/e2e/memory_player.py (through bench/footprint_player.py).
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
BUILD=$(realpath "${1:-build}")
GAME=$BUILD/tramberla
BARE=$BUILD/bench/frontend_bare
AUDIO="/usr/bin/python3 $HERE/footprint_audio.py"
# tests/e2e/memory_player.py, reading the screen through shared memory.
PLAYER=$HERE/footprint_player.py
for f in "$GAME" "$BARE"; do [ -x "$f" ] || { echo "missing $f: build first"; exit 1; }; done
[ -f "$HERE/../tests/e2e/memory_player.py" ] || { echo "missing tests/e2e/memory_player.py"; exit 1; }
for tool in Xvfb xdotool import fluidsynth; do
  command -v $tool >/dev/null || { echo "$tool is not installed"; exit 1; }
done
[ -d "$BUILD/Tramberla/Dati" ] || { echo "no data tree staged in $BUILD/Tramberla"; exit 1; }
if [ -z "${SDL_SOUNDFONTS:-}" ]; then
  SDL_SOUNDFONTS=/usr/share/sounds/sf2/TimGM6mb.sf2
  [ -r "$SDL_SOUNDFONTS" ] || { echo "no $SDL_SOUNDFONTS: install timgm6mb-soundfont, or set SDL_SOUNDFONTS"; exit 1; }
fi
export SDL_SOUNDFONTS
grep -q -- --software "$BARE" || { echo "$BARE takes no --software: rebuild it"; exit 1; }

# Other work on the machine slows the game, the bare program and the
# screenshots alike; where allowed (as root) they all run ahead of it.
renice -n -10 -p $$ >/dev/null 2>&1
NICENESS=$(ps -o ni= -p $$ | tr -d ' ')

WORK=$(mktemp -d /tmp/tramberla-footprint-XXXXXX)
PID='' XVFB='' TUNES_PID=''
cleanup() {
  for p in $PID $TUNES_PID $XVFB; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
HZ=$(getconf CLK_TCK)
TAN="201,150,103"

# The game with a tree of its own beside it (a tree beside the program wins
# over every other), and the sound and music switches as asked for.
# Impostazioni.txt is Windows-1252 with CR LF: "ì" is the byte 0xEC.
lay_out() {  # folder, sound "Sì"/"No"
  mkdir -p "$1"
  cp -r "$BUILD/Tramberla" "$1/"
  cp "$GAME" "$1/tramberla"
  local yes=$'S\xec' sound=$'S\xec'
  [ "$2" = No ] && sound=No
  printf '"Giocatore"\r\n"Audio: %s"\r\n"Musiche: %s"\r\n' "$sound" "$yes" >"$1/Tramberla/Dati/Impostazioni.txt"
}
lay_out "$WORK/on" Si
lay_out "$WORK/off" No

start_xvfb() {  # WxH
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$WORK/display" 2>/dev/null &
  XVFB=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  [ -s "$WORK/display" ] || { echo "Xvfb did not start at $1"; exit 1; }
  DISPLAY=":$(head -n1 "$WORK/display")"
  export DISPLAY
  W=${1%x*} H=${1#*x}
}
stop_xvfb() { kill "$XVFB" 2>/dev/null; wait "$XVFB" 2>/dev/null; XVFB=''; }

# A point of the 1024x768 design, on this screen.
sx() { echo $(($1 * W / 1024)); }
sy() { echo $(($1 * H / 768)); }
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n1
}

# Starts a program with its sound going to a file; PID and T0 (its exec).
launch() {  # folder, program [args]
  local dir=$1
  shift
  : >"$WORK/err"
  rm -f "$WORK/audio.raw"
  T0=$(date +%s.%N)
  (cd "$dir" && exec env TRAMBERLA_BENCH_FIRST_FRAME=1 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" \
    "$@" 2>"$WORK/err") &
  PID=$!
}
stop() { kill "$PID" 2>/dev/null; wait "$PID" 2>/dev/null; PID=''; }
gone() { echo "the program ended: $(cat "$WORK/err")"; exit 1; }
first_frame_ms() {
  for _ in $(seq 500); do
    grep -q first-frame "$WORK/err" && break
    kill -0 "$PID" 2>/dev/null || gone
    sleep 0.01
  done
  awk -v t0="$T0" '/first-frame/ { printf "%.0f", ($2 - t0) * 1000; found = 1; exit } END { if (!found) print "-" }' \
    "$WORK/err"
}
# The start screen is up once the rules panel shows, after the splash.
wait_start_screen() {
  local x y
  x=$(sx 191) y=$(sy 600)
  for _ in $(seq 300); do
    [ "$(pixel "$x" "$y")" = "$TAN" ] && return 0
    kill -0 "$PID" 2>/dev/null || gone
    sleep 0.1
  done
  echo "no start screen at ${W}x$H: $(pixel "$x" "$y")"
  exit 1
}
sleep_until() {  # seconds after T0
  local left
  left=$(awk -v t0="$T0" -v s="$1" -v now="$(date +%s.%N)" 'BEGIN { d = t0 + s - now; print (d > 0 ? d : 0) }')
  sleep "$left"
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$PID/stat"; }
mb() { awk -v k="$1" '$1 == k":" { printf "%.1f", $2 / 1024 }' "/proc/$PID/status"; }
percent() { awk -v d="$1" -v hz="$HZ" -v s="$2" 'BEGIN { printf "%.1f", d * 100 / hz / s }'; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
now() { date +%s.%N; }

# The name box, a name typed over the one there; Enter is left to the caller.
type_name() {
  xdotool mousemove "$(sx 508)" "$(sy 696)" click 1
  xdotool key ctrl+a
  xdotool type --delay 20 "Banco"
}
# Which tunes the game opens, with the moment: "<epoch> <file>" lines.
watch_tunes() {  # folder
  : >"$WORK/tunes"
  $AUDIO tunes "$1/Tramberla/Musiche" >"$WORK/tunes" &
  TUNES_PID=$!
}
stop_tunes() { kill "$TUNES_PID" 2>/dev/null; wait "$TUNES_PID" 2>/dev/null; TUNES_PID=''; }
# The player reads the screen by screenshots; a machine busy enough can
# still make it miss a card that turned back: the caller then plays the
# game again.
play_to_the_end() {
  if ! /usr/bin/python3 "$PLAYER" "${W}x$H" >"$WORK/player" 2>&1; then
    echo "at ${W}x$H: $(cat "$WORK/player")" >&2
    return 1
  fi
  kill -0 "$PID" 2>/dev/null || gone
}
# A whole game once more if the first attempt could not be played through.
twice() {  # function WxH
  "$@" && return 0
  stop
  stop_tunes
  stop_xvfb
  echo "playing it once more" >&2
  "$@" || { echo "the game at $2 could not be played through"; exit 1; }
}

# --- Time to the first frame: bare and game in turns, after one run of each
# that is not counted (the files' first read from disk). ---
declare -A FIRST_BARE FIRST_GAME FIRST_RUNS
# Start-up is what other work on the machine disturbs most.
LOAD=$(cut -d' ' -f1 /proc/loadavg)
startup() {  # WxH
  start_xvfb "$1"
  local round prog
  : >"$WORK/first.bare"
  : >"$WORK/first.game"
  for round in 0 1 2 3 4 5; do
    for prog in bare game; do
      if [ $prog = bare ]; then launch "$WORK" "$BARE" --software; else launch "$WORK/on" ./tramberla; fi
      local ms
      ms=$(first_frame_ms)
      stop
      [ "$round" -gt 0 ] && echo "$ms" >>"$WORK/first.$prog"
    done
  done
  FIRST_BARE[$1]=$(median <"$WORK/first.bare") FIRST_GAME[$1]=$(median <"$WORK/first.game")
  FIRST_RUNS[$1]="bare $(tr '\n' ' ' <"$WORK/first.bare"); game $(tr '\n' ' ' <"$WORK/first.game")"
  stop_xvfb
}
startup 1024x768
startup 1920x1080

# --- Idle, then a whole game with music and sound: the bare window idle for
# comparison, then the game on its start screen from 12 s after its start
# (the splash and its welcome sound are over, the sound device is parked),
# then a name, Enter, and the table played until it is empty. ---
footprint() {  # WxH -> R_* results
  start_xvfb "$1"
  launch "$WORK" "$BARE" --software
  [ "$(first_frame_ms)" = - ] && gone
  sleep 2
  local a b
  a=$(cpu_ticks)
  sleep 10
  b=$(cpu_ticks)
  R_BARE_CPU=$(percent $((b - a)) 10) R_BARE_RSS=$(mb VmRSS)
  stop

  launch "$WORK/on" ./tramberla
  wait_start_screen
  sleep_until 12
  a=$(cpu_ticks)
  sleep 10
  b=$(cpu_ticks)
  R_IDLE_CPU=$(percent $((b - a)) 10) R_IDLE_RSS=$(mb VmRSS)
  R_START_HWM=$(mb VmHWM)

  watch_tunes "$WORK/on"
  type_name
  # From here on the peak is the game's own, not the splash's.
  echo 5 >"/proc/$PID/clear_refs"
  a=$(cpu_ticks)
  local t_enter t_end
  t_enter=$(now)
  xdotool key Return
  play_to_the_end || return 1
  t_end=$(now)
  b=$(cpu_ticks)
  R_GAME_S=$(awk -v a="$t_enter" -v b="$t_end" 'BEGIN { printf "%.1f", b - a }')
  R_GAME_CPU=$(percent $((b - a)) "$R_GAME_S")
  R_GAME_HWM=$(mb VmHWM)
  R_CLICKS=$(sed -n 's/.* after \([0-9]*\) clicks/\1/p' "$WORK/player")
  stop
  stop_tunes
  # Each tune heard from its load until the next one, its end or the game's
  # (a tune opened twice in a row is one load).
  awk -v e="$t_end" -v s="$t_enter" 'BEGIN { n = 0 } $1 >= s && (n == 0 || $2 != f[n - 1]) { t[n] = $1; f[n++] = $2 }
    END { for (i = 0; i < n; i++) printf "%s %.3f\n", f[i], (i + 1 < n ? t[i + 1] : e) - t[i] }' \
    "$WORK/tunes" >"$WORK/heard.$1"
  stop_xvfb
  return 0
}
declare -A BARE_CPU BARE_RSS IDLE_CPU IDLE_RSS START_HWM GAME_CPU GAME_HWM GAME_S CLICKS
for size in 1920x1080 3840x2160; do
  twice footprint $size
  BARE_CPU[$size]=$R_BARE_CPU BARE_RSS[$size]=$R_BARE_RSS IDLE_CPU[$size]=$R_IDLE_CPU IDLE_RSS[$size]=$R_IDLE_RSS
  START_HWM[$size]=$R_START_HWM GAME_CPU[$size]=$R_GAME_CPU GAME_HWM[$size]=$R_GAME_HWM GAME_S[$size]=$R_GAME_S
  CLICKS[$size]=$R_CLICKS
done

# --- The wait for the music: sound off, so that the output holds the tunes
# alone. Enter is pressed through the X test extension at a known moment
# (footprint_audio.py gap); the first sample above silence written after it
# is the tune. The second game starts the playlist's next tune. ---
tune_gaps() {  # WxH -> GAP1, GAP2
  start_xvfb "$1"
  launch "$WORK/off" ./tramberla
  wait_start_screen
  watch_tunes "$WORK/off"
  type_name
  $AUDIO quiet "$WORK/audio.raw" 1 || { echo "the game's output did not go quiet before the game"; exit 1; }
  GAP1=$($AUDIO gap "$WORK/audio.raw" 30) || exit 1
  play_to_the_end || return 1
  # The last tune has faded out; the board is back.
  $AUDIO quiet "$WORK/audio.raw" 1 || { echo "the game's output did not go quiet after the game"; exit 1; }
  xdotool mousemove "$(sx 508)" "$(sy 696)" click 1
  GAP2=$($AUDIO gap "$WORK/audio.raw" 30) || exit 1
  stop
  stop_tunes
  awk '$2 != last { print $2; last = $2 }' "$WORK/tunes" >"$WORK/heard.gap"
  stop_xvfb
  return 0
}
twice tune_gaps 1024x768

# --- fluidsynth alone on the same tunes, offline: the floor for the music's
# processor time and for a tune's own silence before its first note. ---
# The game takes the first soundfont of SDL_SOUNDFONTS (a list, as SDL_mixer
# reads it) that can be read, then Debian's.
SOUNDFONT=
IFS=':;' read -ra CHOSEN <<<"${SDL_SOUNDFONTS:-}"
for sf in "${CHOSEN[@]}" /usr/share/sounds/sf2/FluidR3_GM.sf2 /usr/share/sounds/sf2/default-GM.sf2 \
  /usr/share/sounds/sf2/TimGM6mb.sf2; do
  [ -r "$sf" ] && { SOUNDFONT=$(realpath "$sf"); break; }
done
[ -n "$SOUNDFONT" ] || { echo "no General MIDI soundfont: the game plays no music"; exit 1; }
mapfile -t TUNES < <(cat "$WORK"/heard.* | awk '{ print $1 }' | sort -u)
$AUDIO render "$SOUNDFONT" "${TUNES[@]/#/$WORK/on/Tramberla/Musiche/}" >"$WORK/render"
LOAD_CPU=$(awk '$1 == "load" { print $2 }' "$WORK/render")
# Seconds of processor time fluidsynth spends on the music the game played.
floor_percent() {  # size, column of the render's CPU (2, or 5 for dry)
  awk -v load="$LOAD_CPU" -v game_s="${GAME_S[$1]}" -v c="$2" \
    'NR == FNR { if ($1 != "load") rate[$1] = ($c - load) / $3; next }
    { cpu += rate[$1] * $2 } END { printf "%.1f", cpu * 100 / game_s }' "$WORK/render" "$WORK/heard.$1"
}
lead_in() { awk -v f="$1" '$1 == f { print $4 }' "$WORK/render"; }
LEAD1=$(lead_in "$(sed -n 1p "$WORK/heard.gap")") LEAD2=$(lead_in "$(sed -n 2p "$WORK/heard.gap")")

# --- The table ---
row() { printf '%-50s %10s %10s   %s\n' "$@"; }
verdict() { awk "BEGIN { exit !($1) }" && echo met || echo MISSED; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
echo
row "" "bare SDL2" "tramberla" "target"
for size in 1024x768 1920x1080; do
  r=$(ratio "${FIRST_GAME[$size]}" "${FIRST_BARE[$size]}")
  row "first frame after exec, $size (ms, median of 5)" "${FIRST_BARE[$size]}" "${FIRST_GAME[$size]}" \
    "<= 1.2x bare: ${r}x $(verdict "$r <= 1.2")"
done
for size in 1920x1080 3840x2160; do
  echo "$size"
  row "  resident memory, idle start screen (MB)" "${BARE_RSS[$size]}" "${IDLE_RSS[$size]}" \
    "<= bare + 25: $(verdict "${IDLE_RSS[$size]} <= ${BARE_RSS[$size]} + 25")"
  row "  peak resident memory, whole game, music (MB)" "-" "${GAME_HWM[$size]}" \
    "<= idle + 40: $(verdict "${GAME_HWM[$size]} <= ${IDLE_RSS[$size]} + 40")"
  row "  (peak of the start-up and splash) (MB)" "-" "${START_HWM[$size]}" ""
  row "  idle CPU, start screen, 10 s (%)" "${BARE_CPU[$size]}" "${IDLE_CPU[$size]}" \
    "0.0: $(verdict "${IDLE_CPU[$size]} == 0")"
  row "  CPU, whole game with music (%; left: fluidsynth)" "$(floor_percent $size 2)" "${GAME_CPU[$size]}" \
    "(${GAME_S[$size]} s, ${CLICKS[$size]} clicks)"
  row "  (left: fluidsynth without reverb and chorus) (%)" "$(floor_percent $size 5)" "-" ""
done
echo "1024x768, sound off, music on"
row "  Enter to the first tune's sound, 1st game (ms)" "$LEAD1" "$GAP1" "<= 50: $(verdict "$GAP1 <= 50")"
row "  Enter to the next tune's sound, 2nd game (ms)" "$LEAD2" "$GAP2" "<= 50: $(verdict "$GAP2 <= 50")"
echo
echo "bare SDL2: bench/frontend_bare --software, the window opened as the game opens it."
for size in 1024x768 1920x1080; do echo "first frames at $size (ms): ${FIRST_RUNS[$size]}"; done
echo "load average before the start-up runs: $LOAD ($(nproc) processors); niceness $NICENESS"
echo "fluidsynth: $SOUNDFONT; the music's own processor time, the soundfont's load" \
  "($LOAD_CPU s a time) left out, over the seconds of each tune the game played."
echo "Left of the tune rows: the tune's own silence before its first note."
echo "Sound to SDL's disk driver throughout; the tunes heard: $(cat "$WORK"/heard.* | awk '{ print $1 }' | tr '\n' ' ')"
