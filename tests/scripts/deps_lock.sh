#!/usr/bin/env bash
# scripts/deps.sh and a busy package manager: while another process holds
# dpkg's locks (fcntl locks, as apt and dpkg take them), installing waits and
# says so in Italian, and goes on once they are released; held for longer than
# it is willing to wait, it gives up with a message naming the lock. apt-get
# is a stand-in on PATH that records when it ran and whether the locks were
# free then, so nothing is downloaded or installed.
# usage: deps_lock.sh SOURCE_DIR      exit 77: skipped (needs root, python3, idle dpkg)
set -u
DEPS=$(realpath "$1")/scripts/deps.sh
LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock)
skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  for f in "$WORK"/*.log; do
    [ -f "$f" ] && { echo "--- $(basename "$f")"; cat "$f"; }
  done
  exit 1
}
[ "$(id -u)" -eq 0 ] || skip "holding dpkg's locks needs root"
[ -x /usr/bin/python3 ] || skip "python3 is not installed"
[ -d /var/lib/dpkg ] || skip "no dpkg on this system"

WORK=$(mktemp -d)
HOLDER_PID=""
release() {
  [ -z "$HOLDER_PID" ] && return
  exec 7>&-
  wait "$HOLDER_PID"
  HOLDER_PID=""
}
trap 'release; rm -rf "$WORK"' EXIT

# Holds the locks until its standard input closes; says "held", or "busy"
# when someone else has them.
cat >"$WORK/holder.py" <<'EOF'
import fcntl, os, sys
fds = []
for path in sys.argv[1:]:
    fd = os.open(path, os.O_RDWR | os.O_CREAT, 0o640)
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        print("busy", flush=True)
        sys.exit(3)
    fds.append(fd)
print("held", flush=True)
sys.stdin.read()
EOF
hold() {
  rm -f "$WORK/fifo" "$WORK/held"
  mkfifo "$WORK/fifo"
  /usr/bin/python3 "$WORK/holder.py" "${LOCKS[@]}" <"$WORK/fifo" >"$WORK/held" &
  HOLDER_PID=$!
  exec 7>"$WORK/fifo"
  wait_for "the locks taken or refused" grep -q . "$WORK/held"
  if grep -q busy "$WORK/held"; then
    release
    skip "another process is using dpkg now"
  fi
}
# wait_for WHAT COMMAND...: until COMMAND succeeds, two minutes at most.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 1200); do
    "$@" && return 0
    sleep 0.1
  done
  fail "waited two minutes for $what"
}

# The stand-in apt-get: each call appends its command and "free" or "held".
mkdir "$WORK/bin"
cat >"$WORK/bin/apt-get" <<EOF
#!/bin/sh
state=\$(/usr/bin/python3 - ${LOCKS[*]} <<'PY'
import fcntl, os, sys
for path in sys.argv[1:]:
    fd = os.open(path, os.O_RDWR)
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except OSError:
        print("held")
        sys.exit()
print("free")
PY
)
for arg in "\$@"; do
  case "\$arg" in
    update)
      echo "update \$state" >>"$WORK/apt-calls"
      [ -z "\${FAKE_UPDATE_FAILS:-}" ] || exit 100 ;;
    install) echo "install \$state" >>"$WORK/apt-calls" ;;
  esac
done
EOF
chmod +x "$WORK/bin/apt-get"
# A package that is surely not installed, so that the install step runs.
MISSING=tramberla-deps-lock-test-no-such-package

install_step() {
  PATH="$WORK/bin:$PATH" bash -c 'source "$1"; ensure_packages "$2"' _ "$DEPS" "$MISSING" \
    >"$WORK/out.log" 2>"$WORK/err.log"
}

# --- Held for a while: it waits, says so, and goes on once released ---
rm -f "$WORK/apt-calls"
hold
# Without the holder's pipe, which would keep the holder from ever seeing its end.
TRAMBERLA_APT_WAIT=120 install_step 7>&- &
STEP=$!
waiting_or_done() { grep -q "Aspetto che un altro programma finisca" "$WORK/out.log" || ! kill -0 "$STEP" 2>/dev/null; }
wait_for "the Italian line saying it waits" waiting_or_done
grep -q "Aspetto che un altro programma finisca" "$WORK/out.log" || fail "no Italian line saying it waits"
grep -q "/var/lib/dpkg/lock" "$WORK/out.log" || fail "the waiting line does not name the lock"
[ ! -e "$WORK/apt-calls" ] || fail "apt-get ran while the locks were held"
release
status=0
wait "$STEP" || status=$?
[ "$status" -eq 0 ] || fail "the install step failed once the locks were released (status $status)"
[ "$(cat "$WORK/apt-calls")" = "$(printf 'update free\ninstall free')" ] ||
  fail "apt-get calls: $(cat "$WORK/apt-calls")"
echo "ok: waits while dpkg is busy and goes on when it is released"

# --- Held past the time it is willing to wait: a clear failure ---
rm -f "$WORK/apt-calls"
hold
status=0
TRAMBERLA_APT_WAIT=1 install_step 7>&- || status=$?
release
[ "$status" -ne 0 ] || fail "the install step went on with dpkg busy"
grep -q "Errore: il gestore dei pacchetti è ancora occupato .*/var/lib/dpkg/lock.* rinuncio" "$WORK/err.log" ||
  fail "no Italian message naming the lock on standard error"
[ ! -e "$WORK/apt-calls" ] || fail "apt-get ran while the locks were held"
echo "ok: gives up with a message when dpkg stays busy"

# --- apt-get update failing for another reason: no waiting, no install ---
rm -f "$WORK/apt-calls"
status=0
FAKE_UPDATE_FAILS=1 install_step || status=$?
[ "$status" -ne 0 ] || fail "the install step went on after apt-get update failed"
[ "$(cat "$WORK/apt-calls")" = "update free" ] || fail "apt-get calls: $(cat "$WORK/apt-calls")"
grep -q "Errore: apt-get update non è riuscito" "$WORK/err.log" || fail "no Italian message for the failed update"
echo "ok: a failed update stops the install"
