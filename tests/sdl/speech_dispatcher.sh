#!/bin/bash
# The game's voice against a speech-dispatcher of its own: a private server
# (its own socket, configuration and logs) whose output module writes what
# it is asked to say into a file instead of a sound card. Then the case of no
# service at all: told once on standard error, and the game goes on.
# Skipped (77) where the server cannot start.
# usage: speech_dispatcher.sh SPEECH_PROBE WORK_FOLDER
set -u
probe=$1
work=$2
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
exit $status
