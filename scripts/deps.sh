# Installs the Debian packages that are missing; sourced by the other scripts.
# Usage: ensure_packages pkg...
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
  $sudo apt-get update -q || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

GAME_PACKAGES=(cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libsdl2-mixer-dev libfluidsynth-dev libfontconfig-dev fontconfig fonts-liberation timgm6mb-soundfont)
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev python3 xvfb xauth xdotool xclip imagemagick x11-utils)
PACKAGE_PACKAGES=(build-essential debhelper dpkg-dev lintian desktop-file-utils appstream man-db)
WINDOWS_PACKAGES=(python3 g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64 zip unzip xvfb xauth xdotool imagemagick
  fonts-liberation fonts-dejavu-core icoutils googletest cmake ninja-build pkg-config)
