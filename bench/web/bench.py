#!/usr/bin/python3
"""The web page's budgets, side by side with a bare SDL2 page (bare.cpp)
built by the same emscripten, both served from 127.0.0.1 to Debian's
headless Chromium with its cache off, as a player's first visit:

- time to the first frame, from the start of navigation, median of RUNS
  loads: when the browser painted the game's first picture (its
  first-contentful-paint time: the game's page shows its splash picture
  while the game loads, the bare page its canvas's one frame), and when the
  game presented its own first frame (the bare page's is that same frame);
- bytes before each of those: every file whose download ended by then,
  counted as a static host sends it compressed (gzip -9), and as served;
  tunes are fetched later and are not counted;
- the time the game takes to draw and present a frame of a card turning, at
  1920x1080 (the page records each frame's time).

usage: bench.py SITE BARE_SITE [RUNS]
"""

import gzip
import os
import statistics
import sys
import tempfile
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from web_support import Browser, memory_player, serve  # noqa: E402

READY = "window.tramberla && window.tramberla.ready"
# The first paint of the game's picture, in the page's own timeline: both
# pages show nothing else before it.
PAINTED = """(performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint") || {}).startTime"""
# Every file of the page and when its download ended, in the same timeline.
DOWNLOADS = """[["/", performance.getEntriesByType("navigation")[0].responseEnd]].concat(
  performance.getEntriesByType("resource").map((e) => [new URL(e.name).pathname, e.responseEnd]))"""


def downloaded_by(site, downloads, until_ms):
    """(gzip bytes, served bytes, names) of the files downloaded by `until_ms`."""
    packed = raw = 0
    names = []
    for url_path, ended in downloads:
        name = urllib.parse.unquote(url_path).lstrip("/") or "index.html"
        path = os.path.join(site, name)
        if ended > until_ms or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
        names.append(name)
    return packed, raw, names


def first_frame(browser, url, site, runs):
    """Medians of (first paint, the game's own first frame), and the bytes
    downloaded before each in the last load."""
    painted, presented = [], []
    for _ in range(runs):
        page = browser.open(url, 1024, 768, nocache=True)
        browser.wait(page, READY)
        painted.append(browser.eval(page, PAINTED))
        presented.append(browser.eval(page, "window.tramberla.firstFrameAt"))
        downloads = browser.eval(page, DOWNLOADS)
        browser.close(page)
    return (statistics.median(painted), statistics.median(presented),
            downloaded_by(site, downloads, painted[-1]), downloaded_by(site, downloads, presented[-1]))


def turn_frame_time(browser, url, work):
    """The frames that show a card turning, at 1920x1080: the game's own
    time to draw and present each (the page records it), and Chromium's
    main-thread time over them."""
    width, height = 1920, 1080
    page = browser.open(url, width, height)
    browser.wait(page, READY)
    shot = os.path.join(work, "p.png")
    screen = memory_player.Screen(width, height)
    name_box = (width * 508 // 1024, height * 696 // 768)
    for _ in range(600):  # the splash gives way to the start screen and its white name box
        if browser.pixel(page, name_box, shot) == (255, 255, 255):
            break
        time.sleep(0.05)
    browser.click(page, *name_box)
    browser.key(page, "Enter")
    # Dealt: every card shows the same back.
    for _ in range(600):
        raw = browser.rgb(page, shot)
        sigs = [screen.signature(raw, s) for s in range(1, 19)]
        if not any(memory_player.is_removed(g) for g in sigs) and all(memory_player.same(g, sigs[0]) for g in sigs):
            break
        time.sleep(0.05)
    else:
        raise SystemExit("bench: the cards were not dealt")
    times = []
    for slot in (1, 8, 15):
        browser.eval(page, "window.tramberla.frameMs.length = 0")
        frames = browser.eval(page, "window.tramberla.frames")
        x, y, w, h = screen.boxes[slot]
        browser.click(page, x + w // 2, y + h // 2)
        browser.wait(page, f"window.tramberla.frames > {frames}")
        times.extend(browser.eval(page, "window.tramberla.frameMs"))
    browser.close(page)
    return statistics.median(times), max(times), len(times)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    site, bare_site = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 5
    with serve(site) as url, serve(bare_site) as bare_url, Browser() as browser:
        bare = first_frame(browser, bare_url, bare_site, runs)
        game = first_frame(browser, url, site, runs)
        with tempfile.TemporaryDirectory() as work:
            turn_median, turn_max, frames = turn_frame_time(browser, url, work)
    mb = 1e6

    def sizes(measured):
        packed, raw, names = measured
        return f"{packed / mb:.2f} MB gzipped ({raw / mb:.2f} MB served: {', '.join(names)})"

    print(f"first paint of the game's picture (median of {runs}): game {game[0]:.0f} ms, bare SDL2 page "
          f"{bare[0]:.0f} ms, ratio {game[0] / bare[0]:.2f}")
    print(f"  bytes before it: game {sizes(game[2])}; bare SDL2 page {sizes(bare[2])}")
    print(f"the game's own first frame (median of {runs}): game {game[1]:.0f} ms, bare SDL2 page {bare[1]:.0f} ms, "
          f"ratio {game[1] / bare[1]:.2f}")
    print(f"  bytes before it: game {sizes(game[3])}; bare SDL2 page {sizes(bare[3])}")
    print(f"card turn at 1920x1080: {turn_median:.1f} ms to draw and present a frame (median; longest "
          f"{turn_max:.1f} ms; {frames} frames of three turns)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
