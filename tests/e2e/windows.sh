#!/bin/bash
# The Windows zip under Wine, as a Windows player meets it: unpacked into a
# brand-new prefix, under a path longer than 260 characters, and started from
# another folder, it shows the start screen as the Linux build does, plays a
# whole game and keeps the result, and ends through Esc and "Sì" with status
# 0 and the settings rewritten in the files' own format. Then the seven
# system folders: a tree under both "C:\Program Files\" and "C:\Programmi\" is
# taken from "C:\Programmi\", and the player's own copy goes under
# %LOCALAPPDATA%, there a folder that only the long form of a path reaches.
# With the system folders emptied, the unpacked copy plays with its own tree
# again, the player's copy left as it was. Last, with a card back missing,
# the report is drawn in the game's own window and its button ends the game
# with status 1.
# usage: windows.sh ZIP [LINUX_GAME]   (LINUX_GAME: a Linux build to compare the start screen with)
set -u
ZIP=$(realpath "$1")
LINUX_GAME=${2:+$(realpath "$2")}
DATA=$(dirname "$0")/../../data/Tramberla
HERE=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/lib.sh
source "$HERE/lib.sh"
require_tools wine Xvfb xdotool xdpyinfo import compare unzip
make_workspace windows
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH
start_xvfb 1024x768
wineboot -i >/dev/null 2>&1 || fail "wineboot could not make a Wine prefix"
C=$WINEPREFIX/drive_c

TAN="201,150,103"
SAGE="153,183,140"
BLUE="17,17,227"
# Ten names of 30 characters: with the zip's own folder and the file names,
# every path of the game is over 300 characters long.
LONG=$(printf '/una cartella con un nome lungo%.0s' $(seq 10))
GAMES=$C/Giochi$LONG
mkdir -p "$GAMES" "$C/altrove"
unzip -q "$ZIP" -d "$GAMES" || fail "the zip does not unpack"
EXE=$(find "$GAMES" -maxdepth 2 -name tramberla.exe | head -n1)
[ -n "$EXE" ] || fail "no tramberla.exe in the zip"
ROOT=$(dirname "$EXE")
[ -f "$ROOT/Tramberla/Dati/Classifica.txt" ] || fail "no data tree beside tramberla.exe"
# What Wine and Windows call a folder of the prefix's drive C.
windows_path() { local p=C:${1#"$C"}; echo "${p//\//\\}"; }
WIN_ROOT=$(windows_path "$ROOT")
[ ${#WIN_ROOT} -gt 300 ] || fail "the game's folder is only ${#WIN_ROOT} characters deep"
grep -aq '<longPathAware [^>]*>true</longPathAware>' "$EXE" || fail "the manifest does not declare long paths"

# Started from another working folder, as a shortcut may do.
start_windows_game() {
  (cd "$C/altrove" && exec wine "$EXE" >/dev/null 2>"$WORK/game.err") &
  GAME_PID=$!
  wait_pixel 191 600 "$TAN" || fail "rules panel not shown: $(pixel 191 600)"
}
leave_through_the_panel() {
  xdotool key Escape
  wait_pixel 440 118 "255,255,236" || fail "no exit panel"
  xdotool mousemove 468 130 click 1  # "Sì"
  wait_status 0 "after \"Sì\""
}

# --- The start screen, against the Linux build's ---
if [ -n "$LINUX_GAME" ]; then
  mkdir "$WORK/linux"
  cp -r "$DATA" "$WORK/linux/Tramberla"
  cp "$LINUX_GAME" "$WORK/linux/tramberla"
  (cd "$WORK/linux" && SDL_AUDIODRIVER=dummy exec ./tramberla 2>"$WORK/game.err") &
  GAME_PID=$!
  wait_pixel 191 600 "$TAN" || fail "the Linux build did not show its start screen"
  import -window root "$WORK/linux.png"
  kill "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null
  GAME_PID=
fi
start_windows_game
import -window root "$WORK/windows.png"
if [ -n "$LINUX_GAME" ]; then
  # The pictures are JPEG, decoded by two libraries: colours may differ by a
  # little, shapes and text must not.
  differing=$(compare -metric AE -fuzz 6% "$WORK/windows.png" "$WORK/linux.png" "$WORK/diff.png" 2>&1 >/dev/null)
  echo "start screen: $differing pixels differ from the Linux build beyond JPEG decoding"
  [ "${differing%%.*}" -lt 2000 ] 2>/dev/null || {
    cp "$WORK/windows.png" /tmp/tramberla-windows-start.png
    cp "$WORK/linux.png" /tmp/tramberla-linux-start.png
    cp "$WORK/diff.png" /tmp/tramberla-windows-diff.png
    fail "the start screen differs from the Linux build in $differing pixels (see /tmp/tramberla-*-start.png)"
  }
fi
echo "ok: the start screen"

# --- A whole game, its result kept ---
xdotool mousemove 508 696 click 1
xdotool key ctrl+a
xdotool type "Finestra"
xdotool key Return
/usr/bin/python3 "$HERE/memory_player.py" 1024x768 || fail "the game could not be played to its end"
wait_pixel 500 258 "$TAN" || fail "no leaderboards after the game"
BOARD=$ROOT/Tramberla/Dati/Classifica.txt
head -c 12 "$BOARD" | od -c | grep -q '"   F   i   n   e   s   t   r   a   "  \\r  \\n' ||
  fail "the result is not first in the leaderboard file: $(head -c 40 "$BOARD" | od -c | head -n 3)"
echo "ok: a whole game, its result kept, ${#WIN_ROOT} characters deep"

# --- Esc, "Sì": status 0, the settings in Windows-1252 with CR LF ---
leave_through_the_panel
SETTINGS=$ROOT/Tramberla/Dati/Impostazioni.txt
[ "$(od -An -c "$SETTINGS" | tr -s ' ' | tr -d '\n')" = \
  "$(printf '"Finestra"\r\n"Audio: S\xec"\r\n"Musiche: S\xec"\r\n' | od -An -c | tr -s ' ' | tr -d '\n')" ] ||
  fail "settings file: $(od -c "$SETTINGS" | head -n 4)"
echo "ok: Esc, Sì, status 0, the settings rewritten"

# --- The seven system folders: C:\Programmi\ wins over C:\Program Files\ ---
for folder in "Program Files" Programmi; do
  mkdir -p "$C/$folder"
  cp -r "$DATA" "$C/$folder/Tramberla"
done
printf '"Giocatore"\r\n"Audio: No"\r\n"Musiche: S\xec"\r\n' >"$C/Programmi/Tramberla/Dati/Impostazioni.txt"
printf '"Giocatore"\r\n"Audio: S\xec"\r\n"Musiche: S\xec"\r\n' >"$C/Program Files/Tramberla/Dati/Impostazioni.txt"
# The player's folder over 300 characters deep, its last name ending in a
# dot: Windows drops that dot from a path without "\\?\", so every file of
# the player's copy (the pictures drawn from it among them) must be reached
# through the long form, or the game misses it.
# Wine sets the variable itself for every program it starts, from here.
LOCAL_APP_DATA=$C/Locale$LONG/fine.
mkdir -p "$LOCAL_APP_DATA"
wine reg add 'HKCU\Volatile Environment' /v LOCALAPPDATA /d "$(windows_path "$LOCAL_APP_DATA")" /f >/dev/null 2>&1 ||
  fail "could not set %LOCALAPPDATA%"
start_windows_game
# The audio switch takes its colour from the settings that were read.
[ "$(pixel 40 447)" = "$BLUE" ] || fail "the settings of C:\\Programmi\\ were not used: $(pixel 40 447)"
leave_through_the_panel
OWN=$LOCAL_APP_DATA/Tramberla
[ -f "$OWN/Dati/Impostazioni.txt" ] || fail "no player's own copy in %LOCALAPPDATA%"
grep -q "Audio: No" "$OWN/Dati/Impostazioni.txt" || fail "the player's copy was not made from C:\\Programmi\\"
[ -f "$OWN/Carte/Dorso Blu.jpg" ] || fail "the pictures were not copied into the player's tree"
cmp -s "$C/Programmi/Tramberla/Dati/Classifica.txt" "$DATA/Dati/Classifica.txt" ||
  fail "the shared tree under C:\\Programmi\\ was written into"
echo "ok: C:\\Programmi\\ wins over C:\\Program Files\\, the player's copy in %LOCALAPPDATA%, $(windows_path "$OWN")"

# --- With the player's copy there, the unpacked copy plays with its own tree ---
rm -rf "$C/Program Files/Tramberla" "$C/Programmi/Tramberla"
cp -r "$OWN" "$WORK/own-before"
start_windows_game
# Its own settings have the audio on: the player's copy has it off.
[ "$(pixel 40 447)" = "255,0,0" ] || fail "the unpacked copy did not play with its own tree: $(pixel 40 447)"
leave_through_the_panel
diff -r "$WORK/own-before" "$OWN" >/dev/null || fail "the player's copy in %LOCALAPPDATA% was written into"
echo "ok: with %LOCALAPPDATA%\\Tramberla there, the unpacked copy plays with its own tree"

# --- A missing card back: the report drawn in the game's own window ---
# Whatever the desktop's message box would do, the game shows the report in
# its own window, titled "Tramberla - errore", on its own background, in a
# panel with a button; the button ends the game with status 1.
mv "$ROOT/Tramberla/Carte/Dorso Rosso.jpg" "$WORK/Dorso Rosso.jpg"
(cd "$C/altrove" && exec wine "$EXE" >/dev/null 2>"$WORK/game.err") &
GAME_PID=$!
report_in_window "$WORK/report.png"
# The title and the report, which, with the long path of the picture,
# takes several lines.
[ "$REPORT_LINES" -ge 4 ] || fail "the report shows $REPORT_LINES lines of text, not the title and the whole report"
click_report_button
wait_status 1 "after the report's button"
mv "$WORK/Dorso Rosso.jpg" "$ROOT/Tramberla/Carte/Dorso Rosso.jpg"
echo "ok: a missing card back is reported in the game's own window, its button ends the game with status 1"
