#!/bin/bash
# A whole game from the keyboard alone in the real window, not one mouse
# event: the name typed, Enter, every card turned with the arrows and Space,
# the result in both leaderboards; then the exit question answered with "n"
# (the game stays) and with "s" (the game ends).
# usage: keyboard.sh PATH/TO/tramberla PATH/TO/data/Tramberla
set -u
GAME=$(realpath "$1")
DATA=$2
HERE=$(dirname "$0")
# shellcheck source=tests/e2e/lib.sh
source "$HERE/lib.sh"
require_tools Xvfb xdotool import convert
make_workspace keyboard
lay_out_tree
start_xvfb 1024x768
export SDL_AUDIODRIVER=dummy
W=1024 H=768
TAN="201,150,103"
CREAM="255,255,236"  # the answers of the exit question
YELLOW="255,214,0"   # the keyboard's highlight
NAME="Tastierista"

# Waits up to 30 s for a pixel to lose a colour; fails if the game ends.
wait_not_pixel() {
  for _ in $(seq 300); do
    [ "$(pixel "$1" "$2")" != "$3" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || game_ended
    sleep 0.1
  done
  return 1
}

# The middle of the highlight's yellow band left of the answer "No"
# (lblEsci(1)): at 768 rows a dark line of 1 pixel, then 4 of yellow.
read -r nx ny _ nh < <(rect $((2720 + 5040)) $((315 + 1365)) 1065 540)
NO_X=$((nx - 1 - 2 - 1)) NO_Y=$((ny + nh / 2))

(cd "$WORK" && exec ./tramberla 2>"$WORK/game.err") &
GAME_PID=$!
wait_pixel 191 600 "$TAN" || fail "rules panel not shown: $(pixel 191 600)"
# Tab walks into the name box with its text selected, and typing replaces it.
xdotool key Tab
xdotool type "$NAME"
xdotool key Return
played=$(/usr/bin/python3 "$HERE/memory_player.py" 1024x768 --keys) ||
  fail "the game could not be played to its end from the keyboard"
echo "ok: $played"
wait_pixel 500 258 "$TAN" || fail "no leaderboards after the game"
# A game that beats the shipped tables tops both: its name on two lines.
grep -c "^\"$NAME\"" "$WORK/Tramberla/Dati/Classifica.txt" | grep -qx 2 ||
  fail "$NAME is not in both leaderboards: $(head -n 8 "$WORK/Tramberla/Dati/Classifica.txt")"
echo "ok: $NAME in both leaderboards"

# Esc asks, "No" is chosen and marked; "n" answers it and the game stays.
xdotool key Escape
wait_pixel 440 118 "$CREAM" || fail "no exit question after Esc"
wait_pixel "$NO_X" "$NO_Y" "$YELLOW" || fail "\"No\" is not marked: $(pixel "$NO_X" "$NO_Y")"
xdotool key n
wait_not_pixel 440 118 "$CREAM" || fail "\"n\" left the exit question open"
wait_pixel 500 258 "$TAN" || fail "the leaderboards went with the question"
kill -0 "$GAME_PID" 2>/dev/null || game_ended
echo "ok: Esc, \"n\": the question closed, the game goes on"

xdotool key Escape
wait_pixel 440 118 "$CREAM" || fail "no exit question after the second Esc"
xdotool key s
wait_status 0 "after Esc and \"s\""
grep -q "^\"$NAME\"" "$WORK/Tramberla/Dati/Impostazioni.txt" || fail "the name typed is not in the settings"
echo "ok: Esc, \"s\": the game ended with status 0 and saved the name"
