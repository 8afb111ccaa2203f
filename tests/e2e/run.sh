#!/bin/bash
# The real game in a real X window: start-up, the splash, Esc and "Sì" to
# leave (settings saved, status 0); then a second run that deals a table
# and is closed from outside (nothing saved, status 0).
# usage: run.sh PATH/TO/tramberla PATH/TO/data/Tramberla
set -u
GAME=$(realpath "$1")
DATA=$2
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xprop xwininfo import
make_workspace e2e
lay_out_tree
# The program is started from another folder, which must not matter.
mkdir "$WORK/altrove"
SETTINGS="$WORK/Tramberla/Dati/Impostazioni.txt"

start_xvfb 1024x768
export SDL_AUDIODRIVER=dummy

TAN="201,150,103"
SAGE="153,183,140"
start_game() {
  (cd "$WORK/altrove" && exec ../tramberla 2>"$WORK/game.err") &
  GAME_PID=$!
  # The rules panel shows once the splash (3 s) is over.
  wait_pixel 191 600 "$TAN" || fail "rules panel not shown: $(pixel 191 600)"
}
wait_exit() {
  for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end"
  wait "$GAME_PID"
  local status=$?
  GAME_PID=
  [ "$status" -eq 0 ] || fail "exit status $status"
}

# Run 1: start screen, Esc, "Sì": the settings are written, status 0.
touch -d '2001-01-01' "$SETTINGS"
start_game
[ "$(pixel 176 333)" = "$SAGE" ] || fail "window background not shown: $(pixel 176 333)"
# Task switchers list the window by its title, desktops match it to the
# launcher by its class.
wid=$(xdotool search --name '^Tramberla$' | head -n1)
[ -n "$wid" ] || fail "no window titled Tramberla"
xprop -id "$wid" WM_CLASS | grep -q '= "it.tramberla.Tramberla", "it.tramberla.Tramberla"$' ||
  fail "window class: $(xprop -id "$wid" WM_CLASS)"
xdotool key Escape
wait_pixel 440 118 "255,255,236" || fail "no exit panel: $(pixel 440 118)"
xdotool mousemove 468 130 click 1  # lblEsci(0), "Sì"
wait_exit
[ "$(stat -c %Y "$SETTINGS")" -gt "$(date -d '2001-01-02' +%s)" ] || fail "settings not saved"
echo "ok: start screen, exit through the panel"

# Run 2: a name, Enter, the dealt table; then closed from outside.
touch -d '2001-01-01' "$SETTINGS"
start_game
xdotool mousemove 508 696 click 1  # the name box
# Its caret, black, shows once it has the keyboard.
wait_in_row 392 696 232 "0,0,0" || fail "no caret in the name box"
xdotool key Return
# The middle row's inner cards lie where the rules panel was.
for col in 1 2 3 4; do
  cx=$(( (450 + 2500 * col + 937) / 15 ))
  cy=$(( (4245 + 1470) / 15 ))
  fx=$(( (210 + 2500 * col + 100) / 15 ))
  wait_pixel "$fx" "$cy" "255,255,255" || fail "no card frame at column $col: $(pixel "$fx" "$cy")"
  c=$(pixel "$cx" "$cy")
  { [ "$c" != "$TAN" ] && [ "$c" != "$SAGE" ] && [ -n "$c" ]; } || fail "no card at column $col: $c"
done
import -window root "$WORK/game.png"
xdotool key alt+F4
wait_exit
[ "$(stat -c %Y "$SETTINGS")" -lt "$(date -d '2001-01-02' +%s)" ] || fail "settings saved on a close from outside"
echo "ok: cards dealt, closed from outside without saving"

# Run 3: a missing card back, in the C locale and in a UTF-8 one, deep in
# folders with long names. The error box must show the whole report, path
# and reason, in both, wrapped to the screen: the same text makes a box of
# the same width, and the box lies within the screen.
DEEP="$WORK/una cartella dal nome piuttosto lungo/e un'altra ancora più lunga della prima/giochi"
mkdir -p "$DEEP"
mv "$WORK/tramberla" "$WORK/Tramberla" "$DEEP/"
mv "$DEEP/Tramberla/Carte/Dorso Rosso.jpg" "$WORK/Dorso Rosso.jpg"
# Leaves the box's width in $WORK/width-LOCALE.
error_box_width() {
  (cd "$DEEP" && exec env LANG="$1" LC_ALL="$1" ./tramberla >/dev/null 2>"$WORK/game.err") &
  GAME_PID=$!
  local box=
  for _ in $(seq 600); do
    box=$(xwininfo -root -tree | sed -n 's/^ *\(0x[0-9a-f]*\) "Tramberla - errore".*/\1/p' | head -n1)
    [ -n "$box" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended without an error box in locale $1"
    sleep 0.1
  done
  [ -n "$box" ] || fail "no error box in locale $1"
  local width height left
  width=$(xwininfo -id "$box" | sed -n 's/^ *Width: //p')
  height=$(xwininfo -id "$box" | sed -n 's/^ *Height: //p')
  left=$(xwininfo -id "$box" | sed -n 's/^ *Absolute upper-left X: *//p')
  echo "$width" >"$WORK/width-$1"
  { [ "$left" -ge 0 ] && [ $((left + width)) -le 1024 ]; } ||
    fail "error box from x $left, $width px wide: beyond the 1024 px screen in locale $1"
  # Without a window manager the box takes no key: its button is clicked,
  # again until it goes, as a box just mapped may not take the first click.
  for _ in $(seq 100); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    xdotool mousemove --window "$box" $((width / 2)) $((height - 40)) click 1 2>/dev/null
    sleep 0.2
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the error box did not close in locale $1"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  [ "$status" -eq 1 ] || fail "exit status $status after the error in locale $1"
  grep -qx "Tramberla: Impossibile caricare l'immagine «$DEEP/Tramberla/Carte/Dorso Rosso.jpg»: file non trovato." \
    "$WORK/game.err" || fail "stderr in locale $1: $(cat "$WORK/game.err")"
}
error_box_width C
error_box_width C.UTF-8
width_c=$(cat "$WORK/width-C") width_utf8=$(cat "$WORK/width-C.UTF-8")
[ "$width_c" = "$width_utf8" ] || fail "error box cut short in the C locale: $width_c px against $width_utf8 px"
echo "ok: a missing picture deep in long folders is reported in full, on the screen, in any locale"

