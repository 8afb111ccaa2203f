#!/usr/bin/python3
"""The web page's budgets, side by side with a bare SDL2 page (bare.cpp)
built by the same emscripten, both served from 127.0.0.1 to Debian's
headless Chromium with its cache off, as a player's first visit:

- bytes before the first frame: every file fetched until the page shows its
  first frame, counted as a static host sends it compressed (gzip -9), and
  as served; tunes are fetched later and are not counted;
- time to the first frame, from the start of navigation, median of RUNS loads;
- the main thread's time a frame during a card turn at 1920x1080: Chromium's
  task time over the frames the game presents, from the click until the
  card shows its face.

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
from web_support import Browser, serve  # noqa: E402

READY = "window.tramberla && window.tramberla.ready"


def fetched_before(browser, page, site, until_ms):
    """(gzip bytes, served bytes, names) of what the page fetched before its first frame."""
    packed = raw = 0
    names = []
    for r in browser.requests(page):
        name = urllib.parse.urlparse(r["url"]).path.lstrip("/") or "index.html"
        path = os.path.join(site, name)
        if r["ms"] > until_ms or not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        raw += len(data)
        packed += len(gzip.compress(data, 9))
        names.append(name)
    return packed, raw, names


def first_frame(browser, url, site, runs):
    times, sizes = [], None
    for _ in range(runs):
        started = time.monotonic()
        page = browser.open(url, 1024, 768, nocache=True)
        at = browser.wait(page, READY)
        elapsed_ms = (time.monotonic() - started) * 1000
        sizes = fetched_before(browser, page, site, elapsed_ms)
        times.append(at)
        browser.close(page)
    return statistics.median(times), sizes


def turn_frame_time(browser, url):
    page = browser.open(url, 1920, 1080)
    browser.wait(page, READY)
    # The name box at the bottom of the start screen, then a game.
    browser.click(page, 1920 * 508 // 1024, 1080 * 696 // 768)
    browser.key(page, "Enter")
    with tempfile.TemporaryDirectory() as work:
        shot = os.path.join(work, "p.png")
        # The deal is over when the last card lies face down (its back, not the background).
        x, y = 1920 * 880 // 1024, 1080 * 600 // 768
        sage = (153, 183, 140)
        for _ in range(600):
            if browser.pixel(page, (x, y), shot) != sage:
                break
            time.sleep(0.05)
        time.sleep(1.0)
        before, frames_before = browser.metrics(page), browser.eval(page, "window.tramberla.frames")
        x, y = 1920 * 80 // 1024, 1080 * 100 // 768
        back = browser.pixel(page, (x, y), shot)
        browser.click(page, x, y)
        for _ in range(600):
            if browser.pixel(page, (x, y), shot) != back:
                break
            time.sleep(0.02)
        after, frames_after = browser.metrics(page), browser.eval(page, "window.tramberla.frames")
    browser.close(page)
    frames = max(1, frames_after - frames_before)
    task_ms = (after["TaskDuration"] - before["TaskDuration"]) * 1000
    return task_ms / frames, frames


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    site, bare_site = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 5
    with serve(site) as url, serve(bare_site) as bare_url, Browser() as browser:
        bare_ms, (bare_gz, bare_raw, bare_names) = first_frame(browser, bare_url, bare_site, runs)
        game_ms, (game_gz, game_raw, game_names) = first_frame(browser, url, site, runs)
        turn_ms, frames = turn_frame_time(browser, url)
    mb = 1e6
    print(f"bytes before the first frame: game {game_gz / mb:.2f} MB gzipped ({game_raw / mb:.2f} MB served: "
          f"{', '.join(game_names)}); bare SDL2 page {bare_gz / mb:.2f} MB gzipped ({bare_raw / mb:.2f} MB)")
    print(f"time to the first frame (median of {runs}): game {game_ms:.0f} ms, bare SDL2 page {bare_ms:.0f} ms, "
          f"ratio {game_ms / bare_ms:.2f}")
    print(f"card turn at 1920x1080: {turn_ms:.1f} ms of main-thread time a frame over {frames} frames")
    return 0


if __name__ == "__main__":
    sys.exit(main())
