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
require_tools Xvfb xdpyinfo xdotool xprop xwininfo import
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
wait_status 0 "after \"Sì\""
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
wait_status 0 "after a close from outside"
[ "$(stat -c %Y "$SETTINGS")" -lt "$(date -d '2001-01-02' +%s)" ] || fail "settings saved on a close from outside"
echo "ok: cards dealt, closed from outside without saving"

# Run 3: a missing card back, in the C locale and in a UTF-8 one, deep in
# folders with long names, on a display without X core fonts or zenity (a
# desktop's message box shows nothing there). The game draws the report in
# its own window: the whole report, path and reason, wrapped inside its
# panel, the same in both locales; its button (C) or Enter (UTF-8) ends the
# game with status 1.
DEEP="$WORK/una cartella dal nome piuttosto lungo/e un'altra ancora più lunga della prima/giochi"
mkdir -p "$DEEP"
mv "$WORK/tramberla" "$WORK/Tramberla" "$DEEP/"
mv "$DEEP/Tramberla/Carte/Dorso Rosso.jpg" "$WORK/Dorso Rosso.jpg"
reported_in_window() {
  local answer=$2
  # No zenity on its PATH either, whatever this machine has.
  mkdir -p "$WORK/no-tools"
  (cd "$DEEP" && exec env PATH="$WORK/no-tools" LANG="$1" LC_ALL="$1" ./tramberla >/dev/null 2>"$WORK/game.err") &
  GAME_PID=$!
  report_in_window "$WORK/report-$1.png"
  # The title and the report, which, with its long path, takes several
  # lines at 1024 px.
  [ "$REPORT_LINES" -ge 4 ] ||
    fail "the report shows $REPORT_LINES lines of text in locale $1, not the title and the whole report"
  if [ "$answer" = button ]; then click_report_button; else xdotool key Return; fi
  wait_status 1 "after the report's $answer in locale $1"
  grep -qx "Tramberla: Impossibile caricare l'immagine «$DEEP/Tramberla/Carte/Dorso Rosso.jpg»: file non trovato." \
    "$WORK/game.err" || fail "stderr in locale $1: $(cat "$WORK/game.err")"
}
reported_in_window C button
reported_in_window C.UTF-8 Enter
differing=$(compare -metric AE "$WORK/report-C.png" "$WORK/report-C.UTF-8.png" null: 2>&1)
[ "$differing" = 0 ] || fail "the report differs between the C locale and a UTF-8 one: $differing pixels"
echo "ok: a missing picture deep in long folders is reported in full, in the game's window, in any locale"
