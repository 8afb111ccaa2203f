#!/usr/bin/env bash
# Checks a built package the way Debian would: lintian on the .deb, then the
# desktop entry and the AppStream file it installs, each with its own
# validator. Every tag lintian emits is printed, warnings and notes included;
# only errors fail.
# Usage: tests/package/lint.sh path/to/tramberla_<version>_<arch>.deb
# Exits 77 (skipped) when one of the checkers is not installed.
set -euo pipefail

app_id=it.tramberla.Tramberla

if [ $# -ne 1 ]; then
  echo "Uso: $0 tramberla_<versione>_<architettura>.deb" >&2
  exit 2
fi
deb=$1

for tool in dpkg-deb lintian desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "Manca $tool: controllo saltato." >&2
    exit 77
  fi
done
if [ ! -f "$deb" ]; then
  echo "Il pacchetto $deb non esiste." >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree
mkdir "$tree" "$work/tmp"
dpkg-deb -x "$deb" "$tree"

failed=0

echo "== lintian"
# lintian leaves its caches in TMPDIR; keep them where the trap clears them.
TMPDIR=$work/tmp lintian --fail-on error --display-info --pedantic --tag-display-limit 0 "$deb" || failed=1

echo "== desktop-file-validate"
desktop=$tree/usr/share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
  desktop-file-validate "$desktop" || failed=1
else
  echo "Il pacchetto non contiene usr/share/applications/$app_id.desktop" >&2
  failed=1
fi

echo "== appstreamcli validate"
metainfo=$tree/usr/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
  appstreamcli validate --pedantic --no-net "$metainfo" || failed=1
else
  echo "Il pacchetto non contiene usr/share/metainfo/$app_id.metainfo.xml" >&2
  failed=1
fi

if [ "$failed" -ne 0 ]; then
  echo "Controlli del pacchetto falliti." >&2
  exit 1
fi
echo "Controlli del pacchetto superati."
