#!/bin/bash
# Captions in the real window at several screen sizes: long names in the
# leaderboards stay on one line, cut with an ellipsis, every row of a column
# in one size; the credit stays on the blackboard of the corner picture.
# usage: captions.sh PATH/TO/tramberla PATH/TO/data/Tramberla
# Rectangles travel as the four words "x y w h", split on purpose:
# shellcheck disable=SC2046
set -u
GAME=$(realpath "$1")
DATA=$2
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool import convert awk
make_workspace captions
fail() {
  echo "FAIL at ${SIZE:-?}: $*"
  [ -f "$WORK/game-${SIZE:-}.err" ] && sed 's/^/  game: /' "$WORK/game-$SIZE.err"
  [ -n "${SHOT:-}" ] && [ -f "$SHOT" ] && cp "$SHOT" "/tmp/tramberla-captions-failed-$SIZE.png" &&
    echo "  screenshot kept as /tmp/tramberla-captions-failed-$SIZE.png"
  exit 1
}

lay_out_tree
# Long names, with and without blanks, one with letters of the Windows code
# page (the file's own encoding), beside short ones; then the last eight rows
# of the shipped file (four lines each), empty.
{
  printf '"Supercalifragilistichespiralidoso"\r\n"57"\r\n"Anna"\r\n"125"\r\n'
  printf '"Nicol\xf2gi\xe0pi\xf9dell\x27\xe8ragi\xe0l\xec"\r\n"60"\r\n'
  printf '"Bartolomeo Francescantonio de Medici"\r\n"130"\r\n'
  tail -n 32 "$STARTING_DATA/Classifica.txt"
} >"$WORK/Tramberla/Dati/Classifica.txt"
export SDL_AUDIODRIVER=dummy

# Bounds "top bottom left right" of the board's dark green and of the pure
# white (only the credit is pure white on the corner picture).
board_and_credit() {
  pixels "$@" | awk '
    function grow(k, x, y) {
      if (!(k in t) || y < t[k]) t[k] = y; if (!(k in b) || y > b[k]) b[k] = y
      if (!(k in l) || x < l[k]) l[k] = x; if (!(k in r) || x > r[k]) r[k] = x
    }
    $4 > $3 + 10 && $4 < 120 { grow("g", $1, $2) }
    $3 >= 245 && $4 >= 245 && $5 >= 245 { grow("w", $1, $2) }
    END {
      if (!("g" in t) || !("w" in t)) { print "none"; exit }
      print t["g"], b["g"], l["g"], r["g"], t["w"], b["w"], l["w"], r["w"]
    }'
}

TAN="201,150,103"
WHITE="255,255,255"

check_size() {
  W=$1 H=$2 SIZE="${1}x$2"
  SHOT=
  start_xvfb "$SIZE"
  (cd "$WORK" && exec ./tramberla 2>"$WORK/game-$SIZE.err") &
  GAME_PID=$!

  # The start screen, once the splash is over: the rules panel shows.
  read -r px py < <(centre 2930 8800 100 100)
  wait_pixel "$px" "$py" "$TAN" || fail "rules panel not shown: $(pixel "$px" "$py")"
  SHOT="$WORK/start-$SIZE.png"
  import -window root "$SHOT"
  read -r gt gb gl gr wt wb wl wr < <(board_and_credit $(rect 12803 413 2160 3255))
  [ "$gt" != none ] || fail "no blackboard or no credit on it"
  { [ "$wl" -ge "$gl" ] && [ "$wr" -le "$gr" ] && [ "$wt" -ge "$gt" ]; } ||
    fail "credit x $wl..$wr y $wt.. outside the board x $gl..$gr y $gt.."
  [ "$wb" -le $((gb - (gb - gt) / 8)) ] || fail "credit down to $wb, on the chalk at the board's foot ($gb)"

  # The leaderboards, through the "Classifiche" corner card.
  read -r px py < <(centre 13020 6665 1695 400)
  xdotool mousemove "$px" "$py" click 1
  read -r cx cy _ ch < <(cell lblNomeCosto 4)
  wait_pixel $((cx + 3)) $((cy + ch / 2)) "$WHITE" || fail "leaderboards not shown"
  SHOT="$WORK/board-$SIZE.png"
  import -window root "$SHOT"
  DARK="$WORK/dark-$SIZE.txt"
  local x0 y0 x1 y1 _w _h
  read -r x0 y0 _w _h < <(cell lblNomeCosto 1)
  read -r x1 y1 _w _h < <(cell lblNomeTempo 10)
  dark_pixels "$x0" "$y0" $((x1 + _w - x0)) $((y1 + _h - y0))
  local where
  for where in "lblNomeCosto 1" "lblNomeCosto 2" "lblNomeTempo 2"; do
    read -r top bottom left right band dots < <(letters $(cell "${where% *}" "${where#* }"))
    [ "$top" != none ] || fail "$where: no name"
    [ "$band" = band ] || fail "$where: a second line under the first"
    [ "$dots" = dots ] || fail "$where: no ellipsis at the end"
  done
  # One size per column: the same caption, the same letters in every row.
  local column row first
  for column in lblNomeCosto lblCosto lblNomeTempo; do
    first=
    for row in 4 5 6 7 8 9 10; do
      read -r top bottom left right band dots < <(letters $(cell "$column" "$row"))
      local box="$((bottom - top + 1))x$((right - left + 1))"
      [ -z "$first" ] && first=$box
      [ "$box" = "$first" ] || fail "$column $row: letters ${box}, in row 4 $first"
      [ "$dots" = letters ] || fail "$column $row: cut although it fits"
    done
  done
  echo "ok: $SIZE"
  stop_game_and_display
}

# The design's size, the one kept unscaled, 16:9 and 21:9.
check_size 1024 768
check_size 1366 768
check_size 1920 1080
check_size 2560 1080
