#!/bin/bash
# The name box in a real X window: Tab into it, no key reaches it under the
# exit panel, selection and replacement from the keyboard, copy and paste
# through the desktop's clipboard (xclip), the caret where the mouse puts
# it, drag, double and triple click, and a 200-character name whose caret
# stays inside the box. The name is read back through the clipboard and, at
# the end, from the settings file.
# usage: name_box.sh PATH/TO/tramberla PATH/TO/data/Tramberla
set -u
GAME=$(realpath "$1")
DATA=$2
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$0")/lib.sh"
require_tools Xvfb xdotool xclip import
make_workspace namebox
lay_out_tree
SETTINGS="$WORK/Tramberla/Dati/Impostazioni.txt"
printf '"Giocatore"\r\n"Audio: No"\r\n"Musiche: No"\r\n' >"$SETTINGS"

start_xvfb 1024x768
export SDL_AUDIODRIVER=dummy

# The name box at 1024x768: (2730 + 3150) / 15, (9135 + 1050) / 15, 3480 / 15, 510 / 15.
BOX_X=392
BOX_W=232
ROW=696  # through the middle of the box

# "x r g b" for each pixel of the row $ROW from x = $1, $2 pixels long.
row() {
  import -window root -crop "$2x1+$1+$ROW" -depth 8 txt:- 2>/dev/null |
    sed -n 's/^\([0-9]*\),[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4/p' |
    awk -v x0="$1" '{ print $1 + x0, $2, $3, $4 }'
}
wait_not_pixel() {
  for _ in $(seq 300); do
    [ "$(pixel "$1" "$2")" != "$3" ] && return 0
    sleep 0.1
  done
  return 1
}
# The columns of the box's row where the caret, a thin black bar, stands
# (from 40 pixels left of the box to 40 right of it), waiting out its blink.
caret_columns() {
  local xs
  for _ in $(seq 50); do
    xs=$(row $((BOX_X - 40)) $((BOX_W + 80)) | awk '$2 == 0 && $3 == 0 && $4 == 0 { print $1 }')
    [ -n "$xs" ] && { echo "$xs"; return 0; }
    sleep 0.1
  done
  return 1
}
# First and last column of the text (dark red, softened) inside the box,
# once the game has drawn all that was typed: the same twice running.
text_extent() {
  local now before=
  for _ in $(seq 50); do
    now=$(row "$BOX_X" "$BOX_W" | awk '$2 > 150 && $3 < 120 && $4 < 120 { if (!f) f = $1; l = $1 } END { print f, l }')
    [ -n "${now// /}" ] && [ "$now" = "$before" ] && { echo "$now"; return 0; }
    before=$now
    sleep 0.2
  done
  return 1
}
# The name as the game holds it: all of it copied to the clipboard. The
# clipboard first holds a mark of our own, so that what is read afterwards
# is surely the game's copy.
MARK="--nessun nome--"
name_now() {
  printf '%s' "$MARK" | xclip -quiet -selection clipboard 2>/dev/null &
  HELPER_PID=$!
  for _ in $(seq 30); do [ "$(xclip -o -selection clipboard 2>/dev/null)" = "$MARK" ] && break; sleep 0.1; done
  xdotool key ctrl+a ctrl+c
  local got=
  for _ in $(seq 50); do
    got=$(xclip -o -selection clipboard 2>/dev/null)
    [ "$got" != "$MARK" ] && break
    sleep 0.1
  done
  kill "$HELPER_PID" 2>/dev/null
  HELPER_PID=
  [ "$got" != "$MARK" ] && printf '%s' "$got"
}
expect_name() {
  local got
  got=$(name_now) || fail "$2: nothing on the clipboard"
  [ "$got" = "$1" ] || fail "$2: the name is «$got», not «$1»"
  echo "ok: $2"
}
TAN="201,150,103"
CREAM="255,255,236"  # the answers of the exit panel

(cd "$WORK" && exec ./tramberla 2>"$WORK/game.err") &
GAME_PID=$!
wait_pixel 191 600 "$TAN" || fail "rules panel not shown: $(pixel 191 600)"

# Tab walks into the box and selects the name: typing replaces it.
xdotool mousemove 176 333 click 1  # the bare window, which takes no focus
xdotool key Tab
xdotool type "Tab"
expect_name "Tab" "Tab gives the box the focus with the name selected"

# Under the exit panel the box takes nothing: not text, not Backspace, and
# Enter answers the question ("No", chosen when it opens) instead of
# starting a game behind it. The click on "No" then lands on the start
# screen, where it does nothing.
xdotool key End Escape
wait_pixel 440 118 "$CREAM" || fail "no exit panel"
xdotool type "zz"
xdotool key BackSpace BackSpace BackSpace Delete ctrl+a ctrl+x Return
xdotool mousemove 553 130 click 1  # "No"
wait_not_pixel 440 118 "$CREAM" || fail "the exit panel stays"
[ "$(pixel 191 600)" = "$TAN" ] || fail "a game started behind the exit panel"
expect_name "Tab" "no key reached the box under the exit panel"

# Paste from the desktop, select by words, replace, delete by words.
# xclip serves two requests, ours that shows it ready and the game's paste,
# and then ends.
printf 'Bice Verdi' | xclip -quiet -loops 2 -selection clipboard 2>/dev/null &
HELPER_PID=$!
for _ in $(seq 30); do [ "$(xclip -o -selection clipboard 2>/dev/null)" = "Bice Verdi" ] && break; sleep 0.1; done
xdotool key End ctrl+v
for _ in $(seq 100); do kill -0 "$HELPER_PID" 2>/dev/null || break; sleep 0.1; done
kill "$HELPER_PID" 2>/dev/null
HELPER_PID=
xdotool key End ctrl+shift+Left
xdotool type "Rossi"
xdotool key Home shift+Right shift+Right shift+Right Delete
expect_name "Bice Rossi" "paste, selection by words and by characters, replaced and deleted"
xdotool key End ctrl+BackSpace shift+Insert
expect_name "Bice Bice Rossi" "Ctrl+Backspace, Shift+Insert"

# The mouse: the caret where the box is clicked, not at the end.
xdotool key ctrl+a
xdotool type "AAAA"
read -r first last < <(text_extent)
[ -n "$first" ] || fail "no text in the box"
xdotool mousemove $(((first + last) / 2)) "$ROW" click 1
xdotool type "X"
xdotool mousemove $((BOX_X + 3)) "$ROW" click 1
xdotool type "Y"
expect_name "YAAXAA" "a click puts the caret where it was clicked"
# A drag across the box selects all of it; a double click a word; a triple
# click everything.
xdotool mousemove $((BOX_X + 3)) "$ROW" mousedown 1 mousemove $((BOX_X + 60)) "$ROW" \
  mousemove $((BOX_X + BOX_W - 3)) "$ROW" mouseup 1
xdotool type "Anna Maria"
read -r first last < <(text_extent)
[ -n "$first" ] || fail "no text in the box after a drag"
xdotool mousemove $((first + 4)) "$ROW" click --repeat 2 --delay 80 1
xdotool type "Eva"
expect_name "Eva Maria" "drag and double click select"
xdotool key End
xdotool mousemove $((BOX_X + BOX_W / 2)) "$ROW" click --repeat 3 --delay 80 1
xdotool type "Ugo"
expect_name "Ugo" "a triple click selects the whole name"

# A 200-character name: the text scrolls, the caret stays inside the box.
long=$(printf 'abcdefghij%.0s' $(seq 20))
xdotool key ctrl+a
xdotool type --delay 4 "$long"
xs=$(caret_columns) || fail "no caret after typing 200 characters"
for x in $xs; do
  { [ "$x" -gt "$BOX_X" ] && [ "$x" -lt $((BOX_X + BOX_W - 1)) ]; } || fail "caret at column $x, outside the box"
done
[ "$(pixel $((BOX_X - 5)) "$ROW")" = "$TAN" ] || fail "text left of the box: $(pixel $((BOX_X - 5)) "$ROW")"
[ "$(pixel $((BOX_X + BOX_W + 5)) "$ROW")" = "$TAN" ] || fail "text right of the box"
xdotool key Home
for _ in $(seq 50); do
  xs=$(caret_columns) || fail "no caret after Home"
  [ "$(echo "$xs" | tail -n1)" -lt $((BOX_X + 8)) ] && break
  sleep 0.1
done
for x in $xs; do [ "$x" -lt $((BOX_X + 8)) ] || fail "Home: caret at column $x"; done
echo "ok: the caret of a 200-character name stays inside the box"

# The name the game keeps: Esc, "Sì", the settings file.
xdotool type "Z"
xdotool key Escape
wait_pixel 440 118 "$CREAM" || fail "no exit panel at the end"
xdotool mousemove 440 118 click 1  # "Sì"
for _ in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end"
wait "$GAME_PID" || fail "exit status $?"
GAME_PID=
[ "$(head -n1 "$SETTINGS" | tr -d '\r')" = "\"Z$long\"" ] || fail "saved name: $(head -n1 "$SETTINGS")"
echo "ok: the long name saved whole"
