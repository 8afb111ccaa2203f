# shellcheck shell=bash
# What the real-window tests share; sourced, not run. The caller sets GAME
# and DATA, and keeps GAME_PID set while its game runs.

# Skips the test (status 77) unless every tool is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
}

# An X display of its own, on the first free number, of the given size
# ("1024x768"): sets XVFB_PID and exports DISPLAY.
start_xvfb() {
  local named=$WORK/display-$1
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$named" 2>/dev/null &
  # shellcheck disable=SC2034 # the caller's cleanup stops it
  XVFB_PID=$!
  for _ in $(seq 50); do [ -s "$named" ] && break; sleep 0.1; done
  [ -s "$named" ] || fail "Xvfb did not start"
  DISPLAY=":$(head -n1 "$named")"
  export DISPLAY
  # The number is written once the server listens; a client is let in only
  # a moment later on a busy machine, and a game started before that
  # reports that no display answers. Wait until one does.
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.05; done
  fail "Xvfb on $DISPLAY does not answer"
}

# The colour of one screen pixel as "r,g,b".
pixel() {
  import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | head -n1
}

# The game ended when it should not have: says how, and whether the display
# is still there.
game_ended() {
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  local display="display $DISPLAY gone"
  xdpyinfo >/dev/null 2>&1 && display="display $DISPLAY still up"
  fail "the game ended (exit status $status, $display)"
}

# Waits up to 30 s for a pixel to take a colour; fails if the game ends.
wait_pixel() {
  for _ in $(seq 300); do
    [ "$(pixel "$1" "$2")" = "$3" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || game_ended
    sleep 0.1
  done
  return 1
}

# Waits up to 30 s for a pixel of a colour ("r,g,b") in a stretch of a
# screen row: $3 pixels from x $1, at y $2 (a blinking caret is caught lit);
# fails if the game ends.
wait_in_row() {
  for _ in $(seq 300); do
    import -window root -crop "$3x1+$1+$2" -depth 8 txt:- 2>/dev/null |
      sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p' | grep -qx "$4" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || game_ended
    sleep 0.1
  done
  return 1
}

# The leaderboard and settings files the game ships, in this checkout.
STARTING_DATA=$(realpath -m "$(dirname "${BASH_SOURCE[0]}")/../../data/Tramberla/Dati")

# The data tree and the program side by side in $WORK (a tree beside the
# program wins over every other), with the shipped leaderboard and settings
# where the tree has no leaderboard.
lay_out_tree() {
  local name
  for name in Classifica.txt Impostazioni.txt; do
    [ -f "$STARTING_DATA/$name" ] || fail "no shipped $name in $STARTING_DATA"
  done
  cp -r "$DATA" "$WORK/Tramberla"
  cp "$GAME" "$WORK/tramberla"
  if [ ! -f "$WORK/Tramberla/Dati/Classifica.txt" ]; then
    mkdir -p "$WORK/Tramberla/Dati"
    cp "$STARTING_DATA/Classifica.txt" "$STARTING_DATA/Impostazioni.txt" "$WORK/Tramberla/Dati/"
  fi
}

# A throw-away folder $WORK for the test, named after it; at the end it goes,
# with the game, the display and the helper in $HELPER_PID (xclip, say) if
# they still run. Skips the test when there is no data tree.
make_workspace() {
  [ -d "$DATA" ] || { echo "SKIP: no data tree at $DATA"; exit 77; }
  WORK=$(mktemp -d "/tmp/tramberla-$1-XXXXXX")
  GAME_PID='' XVFB_PID='' HELPER_PID=''
  trap end_workspace EXIT
}
stop_game_and_display() {
  if [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null; then
    # A game showing a message box does not end on a plain kill (SDL turns
    # it into a quit event that the box never reads).
    for _ in $(seq 30); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$GAME_PID" 2>/dev/null
    wait "$GAME_PID" 2>/dev/null
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
  GAME_PID='' XVFB_PID=''
}
end_workspace() {
  [ -n "$HELPER_PID" ] && kill "$HELPER_PID" 2>/dev/null
  stop_game_and_display
  rm -rf "$WORK"
}

# The failure, with what the game said on its standard error; a test may
# define its own after sourcing this.
fail() {
  echo "FAIL: $*"
  [ -f "$WORK/game.err" ] && sed 's/^/  game: /' "$WORK/game.err"
  exit 1
}

# --- Geometry: the design's twips on this screen of W x H pixels (see the
# scaling) ---
# A design rectangle (absolute twips) as "x y w h" in screen pixels, each
# edge rounded on its own as the game does.
rect() {
  awk -v W="$W" -v H="$H" -v l="$1" -v t="$2" -v w="$3" -v h="$4" 'BEGIN {
    kx = W / 1024; dx = 0
    if (W == 1366 && H == 768) { kx = 1; dx = 2565 }
    ky = H / 768
    x0 = int((l + dx) * kx / 15 + 0.5); x1 = int((l + dx + w) * kx / 15 + 0.5)
    y0 = int(t * ky / 15 + 0.5); y1 = int((t + h) * ky / 15 + 0.5)
    print x0, y0, x1 - x0, y1 - y0 }'
}
# The middle of a design rectangle, "x y".
centre() { rect "$@" | awk '{ print int($1 + $3 / 2), int($2 + $4 / 2) }'; }
# A leaderboard cell, by column and row.
cell() {
  local left width
  case $1 in
    lblNomeCosto) left=210 width=2535 ;;
    lblCosto) left=2835 width=1800 ;;
    lblNomeTempo) left=5250 width=2535 ;;
  esac
  rect $((2720 + left)) $((315 + 840 + 630 * $2)) "$width" 540
}

# --- Pixels ---
# Every pixel of a rectangle of the screenshot as "x y r g b", one a line,
# x and y from the rectangle's corner. Rectangles are inset by a pixel so
# that the rounding of an edge never brings in the neighbour.
pixels() {
  convert "$SHOT" -crop "$(($3 - 2))x$(($4 - 2))+$(($1 + 1))+$(($2 + 1))" -depth 8 txt:- |
    sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3 \4 \5/p'
}
# The dark pixels of a rectangle of the screenshot into $DARK, as "x y" of
# the screen, one a line: the letters of black captions on white or tan.
dark_pixels() {
  convert "$SHOT" -crop "$3x$4+$1+$2" +repage -colorspace gray -threshold 50% -transparent white sparse-color:- |
    tr ' ' '\n' | awk -F, -v x0="$1" -v y0="$2" 'NF >= 2 { print $1 + x0, $2 + y0 }' >"$DARK"
}
# The letters of a cell, from $DARK: "top bottom left right" of their
# bounds, then "band" when every row between top and bottom holds some ink
# (one line) or "gap", then "dots" when the three last marks from the right
# are three low dots of one height (an ellipsis) or "letters".
letters() {
  awk -v x0="$(($1 + 1))" -v y0="$(($2 + 1))" -v x1="$(($1 + $3 - 2))" -v y1="$(($2 + $4 - 2))" '
    $1 >= x0 && $1 <= x1 && $2 >= y0 && $2 <= y1 {
      ink = 1; row[$2] = 1; col[$1] = 1
      if (!($1 in lo) || $2 < lo[$1]) lo[$1] = $2
      if (!($1 in hi) || $2 > hi[$1]) hi[$1] = $2
      if (top == "" || $2 < top) top = $2; if ($2 > bottom) bottom = $2
      if (left == "" || $1 < left) left = $1; if ($1 > right) right = $1
    }
    END {
      if (!ink) { print "none"; exit }
      band = "band"; for (y = top; y <= bottom; y++) if (!(y in row)) band = "gap"
      h = bottom - top + 1; n = 0; dots = "dots"; x = right
      while (n < 3 && x >= left) {
        if (!(x in col)) { x--; continue }
        mt = lo[x]; mb = hi[x]
        while (x >= left && (x in col)) { if (lo[x] < mt) mt = lo[x]; if (hi[x] > mb) mb = hi[x]; x-- }
        mh[n] = mb - mt + 1
        if (mh[n] * 4 > h || mt < top + h / 2) dots = "letters"
        n++
      }
      if (n < 3 || mh[0] - mh[1] > 1 || mh[1] - mh[0] > 1 || mh[0] - mh[2] > 1 || mh[2] - mh[0] > 1) dots = "letters"
      print top - y0, bottom - y0, left - x0, right - x0, band, dots
    }' "$DARK"
}

# --- A fatal report, drawn by the game in its own window ---
# Waits for the game ($GAME_PID) to show its report: a window titled
# "Tramberla - errore" on the window's own background, with a cream panel
# and a tan button. Leaves the screenshot in $SHOT (the argument), and
# REPORT_BUTTON ("w h x y") and REPORT_LINES, the rows of text in the panel
# above the button; fails when there is no such report.
report_in_window() {
  local sage="153,183,140" wid=
  for _ in $(seq 600); do
    wid=$(xdotool search --name '^Tramberla - errore$' 2>/dev/null | head -n1)
    [ -n "$wid" ] && [ "$(pixel 2 2)" = "$sage" ] && [ "$(pixel 512 30)" = "$sage" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || game_ended
    sleep 0.1
  done
  [ -n "$wid" ] || fail "no window titled «Tramberla - errore»"
  # The panel is drawn once its text is: wait until the screen stops changing.
  SHOT=$1
  local before="" now
  for _ in $(seq 50); do
    import -window root "$SHOT"
    now=$(md5sum <"$SHOT")
    [ "$now" = "$before" ] && break
    before=$now
    sleep 0.1
  done
  local panel button
  read -r -a panel <<<"$(colour_box 255,255,236)"
  read -r -a button <<<"$(colour_box 201,150,103)"
  { [ "${panel[0]}" -gt 200 ] && [ "${panel[2]}" -ge 0 ] && [ $((panel[2] + panel[0])) -le "$(identify -format %w "$SHOT")" ]; } ||
    fail "no report panel within the screen: ${panel[*]}"
  DARK="$SHOT.dark"
  dark_pixels "${panel[2]}" "${panel[3]}" "${panel[0]}" $((button[3] - panel[3]))
  REPORT_LINES=$(awk '{ row[$2] = 1 } END { n = 0; for (y in row) if (!((y - 1) in row)) n++; print n }' "$DARK")
  REPORT_BUTTON="${button[*]}"
}
# The bounding box "w h x y" of the pixels of one colour ("r,g,b") in $SHOT.
colour_box() {
  convert "$SHOT" -fill black +opaque "rgb($1)" -format '%@' info: | sed 's/[x+]/ /g'
}
# Clicks the middle of the report's button.
click_report_button() {
  local button
  read -r -a button <<<"$REPORT_BUTTON"
  xdotool mousemove $((button[2] + button[0] / 2)) $((button[3] + button[1] / 2)) click 1
}
# Waits up to 30 s for the game to end; fails unless it ends with the status
# given, saying what had just been done (the second argument).
wait_status() {
  for _ in $(seq 300); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end: $2"
  local status=0
  wait "$GAME_PID" || status=$?
  GAME_PID=
  [ "$status" -eq "$1" ] || fail "exit status $status, not $1: $2"
}
