#!/bin/bash
# Names far longer than any box, in the real window: a leaderboard holding a
# 10,000- and a 2,000,000-character name, and settings holding a
# 1,000,000-character one. The start screen and the leaderboards come up as
# with short names, each long name on one line ending with an ellipsis, and
# the game runs on.
# usage: long_names.sh PATH/TO/tramberla PATH/TO/data/Tramberla
# Rectangles travel as the four words "x y w h", split on purpose:
# shellcheck disable=SC2046
set -u
GAME=$(realpath "$1")
DATA=$2
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool import convert awk
make_workspace long-names

# A name of N letters, in the files' own encoding.
letters_of() { head -c "$1" /dev/zero | tr '\0' "$2"; }

lay_out_tree
{
  printf '"%s"\r\n"57"\r\n' "$(letters_of 10000 L)"
  printf '"%s"\r\n"125"\r\n' "$(letters_of 2000000 M)"
  tail -n 36 "$STARTING_DATA/Classifica.txt"
} >"$WORK/Tramberla/Dati/Classifica.txt"
{
  printf '"%s"\r\n' "$(letters_of 1000000 N)"
  tail -n 2 "$STARTING_DATA/Impostazioni.txt"
} >"$WORK/Tramberla/Dati/Impostazioni.txt"
export SDL_AUDIODRIVER=dummy

W=1024 H=768
start_xvfb "${W}x$H"
(cd "$WORK" && exec ./tramberla 2>"$WORK/game.err") &
GAME_PID=$!

# The start screen, once the splash is over: the rules panel shows.
read -r px py < <(centre 2930 8800 100 100)
wait_pixel "$px" "$py" "201,150,103" || fail "the start screen did not come"
echo "ok: the start screen, with a name of a million characters in the box"

# The leaderboards, through the "Classifiche" corner card.
read -r px py < <(centre 13020 6665 1695 400)
xdotool mousemove "$px" "$py" click 1
read -r cx cy _ ch < <(cell lblNomeCosto 4)
wait_pixel $((cx + 3)) $((cy + ch / 2)) "255,255,255" || fail "the leaderboards did not show"
SHOT="$WORK/board.png"
import -window root "$SHOT"
DARK="$WORK/dark.txt"
read -r x0 y0 _ _ < <(cell lblNomeCosto 1)
read -r x1 y1 w1 h1 < <(cell lblNomeTempo 10)
dark_pixels "$x0" "$y0" $((x1 + w1 - x0)) $((y1 + h1 - y0))
for where in "lblNomeCosto 1" "lblNomeTempo 1"; do
  read -r top _ _ _ band dots < <(letters $(cell "${where% *}" "${where#* }"))
  [ "$top" != none ] || fail "$where: no name"
  [ "$band" = band ] || fail "$where: a second line under the first"
  [ "$dots" = dots ] || fail "$where: no ellipsis at the end"
done
kill -0 "$GAME_PID" 2>/dev/null || game_ended
echo "ok: the leaderboards, with names of 10,000 and 2,000,000 characters"
