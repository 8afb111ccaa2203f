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
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null && wait "$GAME_PID" 2>/dev/null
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
