#!/bin/bash
# The game's voice against a speech-dispatcher of its own: a private server
# (its own socket, configuration and logs) whose output module writes what
# it is asked to say into a file instead of a sound card. Then the case of no
# service at all: told once on standard error, and the game goes on. With a
# game and its data tree, the same through the real window under Xvfb: Esc
# and F6 heard, and with no service the window's title says so.
# Skipped (77) where the server cannot start.
# usage: speech_dispatcher.sh SPEECH_PROBE WORK_FOLDER [GAME DATA]
set -u
probe=$1
work=$2
GAME=${3:-}
DATA=${4:-}
command -v speech-dispatcher >/dev/null || { echo "speech-dispatcher non è installato: salto"; exit 77; }
modules=/usr/lib/speech-dispatcher-modules
[ -x "$modules/sd_generic" ] || { echo "manca $modules/sd_generic: salto"; exit 77; }

rm -rf "$work"
mkdir -p "$work/conf/modules" "$work/log" "$work/home"
said="$work/said.txt"
cat >"$work/conf/speechd.conf" <<CONF
LogLevel 4
LogDir "$work/log"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
LanguageDefaultModule "it" "file"
AudioOutputMethod "libao"
CONF
# The module writes the text, and plays nothing: libao's null driver.
cat >"$work/conf/modules/file.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $said"
GenericLanguage "it" "it" "utf-8"
AddVoice "it" "MALE1" "it"
CONF
echo "default_driver=null" >"$work/home/.libao"

HOME="$work/home" speech-dispatcher -s -t 0 -C "$work/conf" -S "$work/sock" -P "$work/pid" -L "$work/log" \
  -m "$modules" >"$work/server.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
# Until its socket is there; a server that ended instead cannot run here.
for _ in $(seq 600); do
  [ -S "$work/sock" ] && break
  kill -0 "$server" 2>/dev/null || { echo "speech-dispatcher non si avvia:"; cat "$work/server.out" "$work/log"/* 2>/dev/null; exit 77; }
  sleep 0.1
done
[ -S "$work/sock" ] || { echo "speech-dispatcher non apre il suo socket: salto"; exit 77; }

status=0
# Never the machine's own server: no other address, no starting one.
export SPEECHD_CMD=/bin/false
text="riga 2, colonna 3: carta già scoperta, città"
if ! SPEECHD_ADDRESS="unix_socket:$work/sock" "$probe" "$said" "$text"; then
  echo "FALLITO: il testo non è arrivato a speech-dispatcher"; cat "$work/log"/* 2>/dev/null | tail -n 30; status=1
fi

if ! SPEECHD_ADDRESS="unix_socket:$work/nessuno.sock" "$probe" --no-service "Mela" 2>"$work/err.txt"; then
  echo "FALLITO: nessun avviso alla finestra senza servizio"; status=1
fi
notices=$(grep -c "^Tramberla: avviso: nessun servizio di sintesi vocale risponde (speech-dispatcher non risponde: .*); il gioco continua senza voce\.$" "$work/err.txt")
if [ "$notices" != 1 ]; then
  echo "FALLITO: l'avviso senza servizio compare $notices volte invece di una:"; cat "$work/err.txt"; status=1
fi

# --- The real window ---
if [ -z "$GAME" ] || ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  exit $status
fi
# shellcheck source=../e2e/lib.sh
source "$(dirname "$0")/../e2e/lib.sh"
WORK=$work/window
mkdir -p "$WORK"
GAME_PID='' XVFB_PID=''
trap 'stop_game_and_display; kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT
lay_out_tree
start_xvfb 1024x768

# The game from its own folder, with the voice switched on by its option.
start_game() {
  (cd "$WORK" && exec env SDL_AUDIODRIVER=dummy SPEECHD_ADDRESS="unix_socket:$1" ./tramberla --voce) 2>"$WORK/game.err" &
  GAME_PID=$!
}
# Presses a key until the condition holds (a key before the window has the
# focus is lost); up to 30 s, failing if the game ends.
press_until() {
  local key=$1
  shift
  for _ in $(seq 150); do
    "$@" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || game_ended
    xdotool key "$key" 2>/dev/null
    sleep 0.2
  done
  return 1
}
heard() { [ -f "$said" ] && grep -qxF "$1" "$said"; }
titled() { xdotool search --name "^$1\$" >/dev/null 2>&1; }

start_game "$work/sock"
press_until Escape heard "Vuoi davvero uscire dal Gioco?" || fail "Esc: the exit question was not said"
press_until F6 heard "Voce: No" || fail "F6: the voice did not say it goes"
stop_game_and_display
rm -f "$WORK"/display-*
start_xvfb 1024x768

start_game "$work/nessuno.sock"
press_until Escape titled "Tramberla - voce non disponibile" || fail "no service: the window's title does not say so"
kill -0 "$GAME_PID" 2>/dev/null || game_ended
xdotool key F6 F6 Escape
notices=$(grep -c "nessun servizio di sintesi vocale risponde" "$WORK/game.err")
[ "$notices" = 1 ] || fail "no service: the notice was written $notices times instead of once"
exit $status
