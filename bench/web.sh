#!/bin/bash
# The web page's budgets beside a bare SDL2 page (bench/web/bench.py): builds
# the bare page with the same emscripten and SDL2 as the game's page, then
# loads both in Debian's headless Chromium.
# usage: bench/web.sh [RUNS]   (after scripts/web; needs tests/web's npm ci)
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f dist/tramberla-web/index.html ] || { echo "no dist/tramberla-web: run scripts/web first"; exit 1; }
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
prefix=$(scripts/web-deps | tail -n1)
bare=build-web-bare
mkdir -p "$bare"
cp bench/web/bare.html "$bare/index.html"
em++ -O2 -I"$prefix/include/SDL2" bench/web/bare.cpp "$prefix/lib/libSDL2.a" -sENVIRONMENT=web -o "$bare/bare.js"
/usr/bin/python3 bench/web/bench.py dist/tramberla-web "$bare" "${1:-5}"
