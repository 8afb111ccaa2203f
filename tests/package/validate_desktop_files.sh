#!/bin/sh
# Checks the files that tell desktops, software centres and man about the
# game, with the same tools that Debian's lintian and AppStream use:
#   the desktop entry        desktop-file-validate (errors and warnings fail)
#   the AppStream metainfo   appstreamcli validate --pedantic --no-net
#   the two manual pages     man --warnings, exactly as lintian runs it
# and then that the desktop entry, the metainfo and the icons agree on the
# application id, and that every icon has the size its folder names.
# Exit status 0 when all pass, 1 when any fails, 77 (skipped, for CTest) when
# one of the tools is not installed: desktop-file-utils, appstream, man-db.
set -u

root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$root/packaging/linux
id=it.tramberla.Tramberla

for tool in desktop-file-validate appstreamcli man; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed" >&2
    exit 77
  fi
done

failed=0
fail() {
  echo "FAIL: $1" >&2
  failed=1
}

# desktop-file-validate exits 0 on warnings, which would let a deprecated or
# misspelt key through; its hints are advice that changes between versions.
desktop=$dir/$id.desktop
if ! out=$(desktop-file-validate "$desktop" 2>&1); then
  printf '%s\n' "$out" >&2
  fail "$desktop"
elif printf '%s\n' "$out" | grep -q 'warning:'; then
  printf '%s\n' "$out" >&2
  fail "$desktop"
fi

# Warnings fail too (exit status 3); the pedantic note about the capital
# letter in the id stays, because the id is the one the game has.
metainfo=$dir/$id.metainfo.xml
if ! out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1); then
  printf '%s\n' "$out" >&2
  fail "$metainfo"
fi

# What no validator sees: the names that tie the files together. A dock
# matches the window by StartupWMClass, a menu finds the icon by Icon=, a
# software centre finds the menu entry by the launchable.
for key in Icon StartupWMClass; do
  grep -qx "$key=$id" "$desktop" || fail "$desktop: $key is not $id"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "$metainfo: the launchable is not $id.desktop"
# An icon theme takes a picture only at the size its folder names.
for n in 48 64 128 256 512; do
  png=$root/assets/icons/hicolor/${n}x$n/apps/$id.png
  size=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$size" = "${n}x$n" ] || fail "$png: ${size:-missing}, expected ${n}x$n"
done

# man always exits 0 here: any word on standard error is a warning.
for page in "$dir/tramberla.6" "$dir/tramberla.it.6"; do
  if [ ! -f "$page" ]; then
    fail "$page is missing"
    continue
  fi
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf '%s\n' "$warnings" >&2
    fail "$page"
  fi
done

[ "$failed" -eq 0 ] && echo "desktop entry, metainfo and manual pages: all clean"
exit "$failed"
