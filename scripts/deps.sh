# Installs the Debian packages that are missing; sourced by the other scripts.
# Usage: ensure_packages pkg...
# When another apt or dpkg is at work (a desktop's automatic updates do so on
# first boot) it is waited for, up to TRAMBERLA_APT_WAIT seconds (300) in all.

# The files apt and dpkg hold fcntl locks on while they work.
PACKAGE_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# Prints "PID FILE" for the first of PACKAGE_LOCKS that a process holds; status
# 1 when none is held. /proc/locks is readable by anyone, so a user waits
# before sudo is even asked for.
package_lock_holder() {
  local file dev inode id pid
  for file in "${PACKAGE_LOCKS[@]}"; do
    [ -e "$file" ] || continue
    read -r dev inode < <(stat -L -c '%d %i' "$file") || continue
    # A line reads "1: POSIX  ADVISORY  WRITE 1234 fe:01:5678 0 EOF" (the
    # file's device, major and minor, and inode), with "->" after the number
    # for a process waiting for the lock.
    id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff | (dev >> 32) & ~0xfff)) \
      $((dev & 0xff | (dev >> 12) & ~0xff)) "$inode")
    pid=$(awk -v id="$id" '
      { sub(/ -> /, " ") } $6 == id && $2 != "FLOCK" { print $5; exit }' /proc/locks 2>/dev/null)
    if [ -n "$pid" ]; then
      echo "$pid $file"
      return 0
    fi
  done
  return 1
}

# Names the holder for a message: "apt-get, processo 1234, su /var/lib/dpkg/lock".
describe_lock_holder() {
  local pid=${1%% *} file=${1#* } name
  if [ "$pid" -gt 0 ] 2>/dev/null && name=$(cat "/proc/$pid/comm" 2>/dev/null); then
    printf '%s' "$name, processo $pid, su $file"
  else
    printf '%s' "un altro processo, su $file"
  fi
}

# Waits while another program holds the package manager, until the deadline.
package_deadline=0
wait_for_package_manager() {
  local holder told=""
  while holder=$(package_lock_holder); do
    if [ "$SECONDS" -ge "$package_deadline" ]; then
      echo "Errore: il gestore dei pacchetti è ancora occupato ($(describe_lock_holder "$holder")) dopo ${TRAMBERLA_APT_WAIT:-300} s di attesa: rinuncio. Riprovare quando avrà finito." >&2
      return 1
    fi
    if [ -z "$told" ]; then
      echo "Aspetto che un altro programma finisca di installare pacchetti ($(describe_lock_holder "$holder"))..."
      told=1
    fi
    sleep 1
  done
  [ -z "$told" ] || echo "Il gestore dei pacchetti è libero: continuo."
}

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installo i pacchetti mancanti: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  package_deadline=$((SECONDS + ${TRAMBERLA_APT_WAIT:-300}))
  wait_for_package_manager || return 1
  # apt-get update does not wait for the lists' lock itself: it is tried
  # again while someone holds a lock, and fails at once for any other reason.
  until $sudo apt-get update -q; do
    if ! package_lock_holder >/dev/null; then
      echo "Errore: apt-get update non è riuscito (vedere i messaggi qui sopra): i pacchetti mancanti non sono stati installati." >&2
      return 1
    fi
    wait_for_package_manager || return 1
  done
  wait_for_package_manager || return 1
  # The lock may be taken again in the meantime: apt waits for it itself,
  # for what is left of the time.
  local left=$((package_deadline - SECONDS))
  [ "$left" -gt 0 ] || left=1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout="$left" "${missing[@]}"
}

GAME_PACKAGES=(cmake ninja-build make g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev libfluidsynth-dev libfontconfig-dev fontconfig fonts-liberation timgm6mb-soundfont
  libspeechd-dev speech-dispatcher)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev python3 xvfb xauth xdotool xclip imagemagick x11-utils)
PACKAGE_PACKAGES=(build-essential debhelper dpkg-dev lintian desktop-file-utils appstream man-db)
WINDOWS_PACKAGES=(python3 g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 zip unzip xvfb xauth xdotool imagemagick x11-utils
  fonts-liberation fonts-dejavu-core icoutils googletest cmake ninja-build pkg-config)
