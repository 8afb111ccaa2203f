#!/bin/bash
# A fair clock in the real window: a whole game with half a minute spent in
# another window ranks only the time played.
# usage: pause.sh PATH/TO/tramberla PATH/TO/data/Tramberla
set -u
GAME=$(realpath "$1")
DATA=$2
HERE=$(dirname "$0")
# shellcheck source=tests/e2e/lib.sh
source "$HERE/lib.sh"
require_tools Xvfb xdotool xwininfo import
make_workspace pause
lay_out_tree
start_xvfb 1024x768
export SDL_AUDIODRIVER=dummy
TAN="201,150,103"
AWAY=30

(cd "$WORK" && exec ./tramberla 2>"$WORK/game.err") &
GAME_PID=$!
wait_pixel 191 600 "$TAN" || fail "rules panel not shown: $(pixel 191 600)"
xdotool mousemove 508 696 click 1  # the name box
wait_in_row 392 696 232 "0,0,0" || fail "no caret in the name box"
xdotool key ctrl+a
xdotool type "Altrove"
xdotool key Return
played=$(/usr/bin/python3 "$HERE/memory_player.py" 1024x768 --away "$AWAY") ||
  fail "the game could not be played to its end"
wait_pixel 500 258 "$TAN" || fail "no leaderboards after the game"
# The time table's first row: the fourth line of the file, "<seconds>".
ranked=$(sed -n '4s/^"\([0-9]*\)"\r$/\1/p' "$WORK/Tramberla/Dati/Classifica.txt")
[ -n "$ranked" ] || fail "no time in the leaderboard file: $(head -n 4 "$WORK/Tramberla/Dati/Classifica.txt")"
read -r wall away < <(sed -n 's/^played \([0-9.]*\) s, away \([0-9.]*\) s$/\1 \2/p' <<<"$played")
[ -n "${away:-}" ] || fail "the player did not say how long it played: $played"
# Whole seconds are ranked (up to one is dropped), and the player sees the
# end a screenshot after it came.
awk -v w="$wall" -v a="$away" -v r="$ranked" 'BEGIN { d = w - a - r; exit !(d > -0.5 && d < 2) }' ||
  fail "ranked $ranked s for $wall s from the first click to the end with $away s away"
echo "ok: $wall s from the first click to the end, $away s of them away, $ranked s ranked"
