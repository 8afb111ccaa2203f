#!/usr/bin/python3
"""The web page's tests, in Debian's headless Chromium (browser.mjs, through
playwright-core), the page served from 127.0.0.1 as any static host would:

  start_screen    the start screen matches the Linux build's (--linux-game)
  whole_game      a game played to its end by clicks, the result in the
                  leaderboard file the page offers for download
  audio           the first click starts the page's audio, and the first
                  tune is fetched then, not before
  reload          after a reload the result is still there
  second_tab      a second tab of the page gets the "already running" message
  goodbye         Esc and "Sì" leave the game for the goodbye, whose button
                  plays again
  damaged_upload  a damaged leaderboard offered for upload is refused with
                  the game's report, and the kept one stays
  damaged_store   a damaged leaderboard in the browser's storage gets the
                  desktop's rule and message at the next start
  touch           on a touch screen, a whole game by taps alone: the name
                  typed in the page's field over the name box (as a phone's
                  keyboard types), its Enter starts the game, the name in the
                  leaderboard; then "Gioca" starts the next one
  sharp           on screens of devicePixelRatio 2 the game draws in the
                  screen's pixels (up to its cap), a game played by clicks
                  lands where it aims, and the browser's zoom is followed
  late_cards      the card faces still on their way when the player asks for
                  a game: Enter waits for them, and the page says so
  missing_cards   the card faces cannot be had: the page says so, and the
                  first card turned gets the game's report naming its file
  quick_typing    letters typed in the same moment as the click that gives
                  the name box its focus all reach the box

usage: web_test.py SITE [--linux-game PROGRAM] [--only NAME,...]
Exits 0 when every test passed, 1 otherwise; prints one line a test.
"""

import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import memory_player  # noqa: E402  the real-window tests' player, with this page as its screen

from web_support import Browser, Failure, serve  # noqa: E402

TAN = (201, 150, 103)
START_PIXEL = (191, 600)  # tan on the start screen
BOARD_PIXEL = (500, 258)  # tan where the leaderboards cover the table
NAME_BOX = (508, 696)
LEAVE_YES = (468, 130)  # "Sì" in the exit question
WIDTH, HEIGHT = 1024, 768
BOARD_PATH = "/browser/Tramberla/Dati/Classifica.txt"  # the browser's storage, as the game names it
DAMAGED_BOARD = b'"Pagina"\r\n"12"\r\n'
DAMAGED_REPORT = "il file termina dopo 2 valori invece di 40"


class PageScreen(memory_player.Screen):
    """The memory player's screen, read from the page's screenshots (in the
    screen's pixels, `scale` to a CSS pixel) and clicked, or tapped, through
    the browser."""

    def __init__(self, browser, page, work, scale=1, tap=False):
        super().__init__(WIDTH * scale, HEIGHT * scale)
        self.browser, self.page, self.work, self.scale, self.tap = browser, page, work, scale, tap

    def grab(self):
        return self.browser.rgb(self.page, os.path.join(self.work, "look.png"))

    def click(self, slot):
        x, y, w, h = self.boxes[slot]
        self.browser.click(self.page, (x + w // 2) / self.scale, (y + h // 2) / self.scale, tap=self.tap)


class Tests:
    def __init__(self, browser, site, url, work, linux_game):
        self.browser, self.site, self.url, self.work, self.linux_game = browser, site, url, work, linux_game
        self.page = None

    def open_page(self, width=WIDTH, height=HEIGHT, touch=False, scale=1):
        page = self.browser.open(self.url, width, height, touch=touch, scale=scale)
        self.browser.wait(page, "window.tramberla && window.tramberla.ready")
        return page

    def wait_pixel(self, page, xy, colour, what):
        until = time.monotonic() + 60
        while time.monotonic() < until:
            if self.browser.pixel(page, xy, os.path.join(self.work, "pixel.png")) == colour:
                return
            time.sleep(0.1)
        raise Failure(f"waited 60 s for {what}")

    def board_file(self, page, name):
        path = os.path.join(self.work, name)
        self.browser.download(page, "#download", path)
        with open(path, "rb") as f:
            return f.read()

    # --- the tests, in the order they run ---

    def start_screen(self):
        self.page = self.open_page()
        self.wait_pixel(self.page, START_PIXEL, TAN, "the start screen")
        web = os.path.join(self.work, "web-start.png")
        self.browser.shot(self.page, web)
        if not self.linux_game:
            return "compared with nothing: no Linux build given"
        linux = os.path.join(self.work, "linux-start.png")
        linux_start_screen(self.linux_game, linux, self.work)
        # The same tolerance as the Windows build's test: the pictures are
        # JPEG, decoded by two libraries, so colours may differ a little;
        # shapes and text must not.
        diff = subprocess.run(["compare", "-metric", "AE", "-fuzz", "6%", web, linux,
                               os.path.join(self.work, "diff.png")], capture_output=True, text=True)
        differing = int(float(diff.stderr.split()[0]))
        if differing >= 2000:
            for name in ("web-start.png", "linux-start.png", "diff.png"):
                shutil.copy(os.path.join(self.work, name), f"/tmp/tramberla-{name}")
            raise Failure(f"{differing} pixels differ from the Linux build (see /tmp/tramberla-*.png)")
        return f"{differing} pixels differ from the Linux build beyond JPEG decoding"

    def whole_game(self):
        page = self.page
        fetched_before = self.browser.eval(page, "window.tramberla.tuneFetched.length")
        if fetched_before:
            raise Failure(f"tunes fetched before any click: {self.browser.eval(page, 'window.tramberla.tuneFetched')}")
        self.browser.click(page, *NAME_BOX)
        self.browser.key(page, "Control+a")
        self.browser.type(page, "Pagina")
        self.browser.key(page, "Enter")
        player = memory_player.Player(PageScreen(self.browser, page, self.work))
        player.play()
        self.wait_pixel(page, BOARD_PIXEL, TAN, "the leaderboards after the game")
        self.browser.wait(page, "window.tramberla.lastSync > 0")
        board = self.board_file(page, "Classifica-after-game.txt")
        if not board.startswith(b'"Pagina"\r\n'):
            raise Failure(f"the result is not first in the leaderboard: {board[:60]!r}")
        if board.count(b'"Pagina"\r\n') != 2:
            raise Failure(f"the result is not in both leaderboards: {board[:200]!r}")
        return f"won in {player.clicks} clicks, first in both leaderboards"

    def audio(self):
        page = self.page
        state = self.browser.eval(page, "(typeof SDL2 !== 'undefined' && SDL2.audioContext) ? "
                                        "SDL2.audioContext.state : (Module.SDL2 && Module.SDL2.audioContext ? "
                                        "Module.SDL2.audioContext.state : 'none')")
        if state != "running":
            raise Failure(f"the page's audio is {state!r} after the clicks of a game")
        tunes = self.browser.eval(page, "window.tramberla.tuneFetched")
        if not tunes:
            raise Failure("no tune was fetched during the game")
        fetched = [r for r in self.browser.requests(page) if r["url"].endswith(".ogg")]
        if not fetched or fetched[0]["status"] != 200:
            raise Failure(f"the first tune's fetch: {fetched[:1]}")
        return f"audio running, tunes fetched: {', '.join(tunes)}"

    def reload(self):
        self.browser.reload(self.page)
        self.browser.wait(self.page, "window.tramberla && window.tramberla.ready")
        self.wait_pixel(self.page, START_PIXEL, TAN, "the start screen after the reload")
        board = self.board_file(self.page, "Classifica-after-reload.txt")
        if not board.startswith(b'"Pagina"\r\n'):
            raise Failure(f"the result is gone after a reload: {board[:60]!r}")
        return "the result is still first"

    def second_tab(self):
        second = self.browser.open(self.url, WIDTH, HEIGHT)
        self.browser.wait(second, "window.tramberla && window.tramberla.secondTab === true")
        self.browser.wait(second, "window.tramberla.ready")
        said = "\n".join(self.browser.console(second))
        self.browser.shot(second, os.path.join(self.work, "second-tab.png"))
        self.browser.close(second)
        if "già" not in said:
            raise Failure(f"the second tab said nothing of the game already running: {said[-300:]!r}")
        return "the second tab shows the message, the first plays on"

    def goodbye(self):
        page = self.page
        self.browser.reload(page)
        self.browser.wait(page, "window.tramberla && window.tramberla.ready")
        self.wait_pixel(page, START_PIXEL, TAN, "the start screen")
        self.browser.key(page, "Escape")
        self.wait_pixel(page, (440, 118), (255, 255, 236), "the exit question")
        self.browser.click(page, *LEAVE_YES)
        self.browser.wait(page, "window.tramberla.state === 'goodbye'")
        self.browser.click_selector(page, "#again")
        self.browser.wait(page, "window.tramberla && window.tramberla.ready && window.tramberla.state === 'playing'")
        self.wait_pixel(page, START_PIXEL, TAN, "the start screen after \"Gioca ancora\"")
        return "Esc, \"Sì\", the goodbye, and its button plays again"

    def damaged_upload(self):
        damaged = os.path.join(self.work, "Classifica.txt")
        with open(damaged, "wb") as f:
            f.write(DAMAGED_BOARD)
        kept = self.board_file(self.page, "Classifica-before-upload.txt")
        self.browser.upload(self.page, "#upload", damaged)
        self.wait_console(self.page, DAMAGED_REPORT, "the report of the damaged upload")
        board = self.board_file(self.page, "Classifica-after-upload.txt")
        if board != kept:
            raise Failure(f"a damaged upload changed the leaderboard: {board[:60]!r}")
        return "refused with the game's own report; the leaderboard kept"

    def damaged_store(self):
        # The browser's copy damaged behind the page's back: the next start
        # meets it as the desktop meets a damaged file.
        self.browser.eval(self.page, "new Promise((done) => { FS.writeFile(" + json.dumps(BOARD_PATH) + ", "
                          + json.dumps(DAMAGED_BOARD.decode()) + "); FS.syncfs(false, done); })")
        self.browser.reload(self.page)
        self.browser.wait(self.page, "window.tramberla && window.tramberla.error !== ''")
        error = self.browser.eval(self.page, "window.tramberla.error")
        if DAMAGED_REPORT not in error or "Classifica.txt" not in error:
            raise Failure(f"the start met the damaged leaderboard with: {error!r}")
        self.wait_console(self.page, DAMAGED_REPORT, "the report on the console")
        return f"reported: {error.strip()[:140]}"

    def touch(self):
        page = self.open_page(touch=True)
        # The splash is over and the start screen waits: the page's controls are there.
        self.browser.wait(page, "!document.getElementById('play').hidden")
        # Right of the name, where a tap leaves the caret at its end.
        self.browser.click(page, NAME_BOX[0] + 90, NAME_BOX[1], tap=True)
        self.browser.wait(page, "document.activeElement && document.activeElement.id === 'name'", 10000)
        for _ in range(len(self.browser.eval(page, "document.getElementById('name').value"))):
            self.browser.key(page, "Backspace")
        self.browser.insert(page, "Polpastrel")
        # A key that reached the game as well as the field would be typed twice.
        self.browser.type(page, "lo")
        self.browser.key(page, "Enter")
        player = memory_player.Player(PageScreen(self.browser, page, self.work, tap=True))
        player.play()
        self.wait_pixel(page, BOARD_PIXEL, TAN, "the leaderboards after the game")
        self.browser.wait(page, "!document.getElementById('play').hidden", 10000)
        x, y = self.browser.eval(page, "(() => { const r = document.getElementById('play').getBoundingClientRect(); "
                                       "return [r.x + r.width / 2, r.y + r.height / 2]; })()")
        self.browser.click(page, x, y, tap=True)
        self.browser.wait(page, "document.getElementById('play').hidden", 10000)
        memory_player.Player(PageScreen(self.browser, page, self.work, tap=True)).wait_for_deal()
        # The download is a mouse's click, after the taps.
        self.browser.wait(page, "window.tramberla.lastSync > 0")
        board = self.board_file(page, "Classifica-touch.txt")
        if not board.startswith(b'"Polpastrello"\r\n'):
            raise Failure(f"the name typed by touch is not first in the leaderboard: {board[:60]!r}")
        self.browser.close(page)
        return f"won in {player.clicks} taps as \"Polpastrello\", the next game started by \"Gioca\""

    def sharp(self):
        # (CSS size, devicePixelRatio, the canvas's pixels): a 4K screen's
        # would be 8.3 million, capped at 2560 x 1600's.
        for width, height, scale, pixels in ((1920, 1080, 2, (2698, 1518)), (WIDTH, HEIGHT, 2, (2048, 1536))):
            page = self.open_page(width, height, scale=scale)
            canvas = self.browser.eval(page, "(() => { const c = document.getElementById('canvas'), "
                                             "r = c.getBoundingClientRect(); return [c.width, c.height, r.width, "
                                             "r.height]; })()")
            if canvas != [pixels[0], pixels[1], width, height]:
                raise Failure(f"at {width}x{height} and ratio {scale} the canvas is {canvas[0]}x{canvas[1]} pixels "
                              f"in {canvas[2]}x{canvas[3]}, not {pixels[0]}x{pixels[1]} in {width}x{height}")
            if (width, height) != (WIDTH, HEIGHT):
                self.browser.close(page)
        self.wait_pixel(page, (START_PIXEL[0] * 2, START_PIXEL[1] * 2), TAN, "the start screen at ratio 2")
        # The box takes text from the frame that shows its caret: a frame at
        # this ratio is slow enough for keys typed sooner to be lost.
        frames = self.browser.eval(page, "window.tramberla.frames")
        self.browser.click(page, *NAME_BOX)
        self.browser.wait(page, f"window.tramberla.frames > {frames}", 10000)
        self.browser.key(page, "Control+a")
        self.browser.type(page, "Nitido")
        self.browser.key(page, "Enter")
        player = memory_player.Player(PageScreen(self.browser, page, self.work, scale=2))
        player.play()
        self.wait_pixel(page, (BOARD_PIXEL[0] * 2, BOARD_PIXEL[1] * 2), TAN, "the leaderboards after the game")
        self.browser.wait(page, "window.tramberla.lastSync > 0")
        board = self.board_file(page, "Classifica-sharp.txt")
        if not board.startswith(b'"Nitido"\r\n'):
            raise Failure(f"the game at ratio 2 is not first in the leaderboard: {board[:60]!r}")
        # Zoomed to 200%: a quarter of the CSS pixels, each of four screen
        # pixels a side; the screen's pixels are as many as before.
        self.browser.zoom(page, 4, 512, 384)
        self.browser.wait(page, "(() => { const c = document.getElementById('canvas'), r = c.getBoundingClientRect(); "
                                "return c.width === 2048 && c.height === 1536 && r.width === 512 && r.height === 384; "
                                "})()", 10000)
        self.browser.close(page)
        return f"2048x1536 pixels in 1024x768, 2698x1518 for a 4K screen; won in {player.clicks} clicks at ratio 2"
    def late_cards(self):
        gate = threading.Event()
        # Another port is another origin: storage and tab of its own.
        with serve(self.site, held={"tramberla-later.data": gate}) as url:
            page = self.browser.open(url, WIDTH, HEIGHT)
            try:
                self.browser.wait(page, "window.tramberla && window.tramberla.ready")
                self.wait_pixel(page, START_PIXEL, TAN, "the start screen with the cards still on their way")
                self.browser.click(page, *NAME_BOX)
                self.browser.key(page, "Enter")
                self.browser.wait(page, "!document.getElementById('notice').hidden && "
                                        "document.getElementById('notice').textContent.includes('arrivano le carte')")
                if self.browser.pixel(page, START_PIXEL, os.path.join(self.work, "pixel.png")) != TAN:
                    raise Failure("the game started before its cards arrived")
                gate.set()
                self.browser.wait(page, "window.tramberla.laterArrived === 'ok'")
                self.wait_dealt(page)
                if not self.browser.eval(page, "document.getElementById('notice').hidden"):
                    raise Failure("the notice stayed after the cards arrived")
            finally:
                gate.set()
                self.browser.close(page)
        return "Enter waited for the cards, with the notice; the game started when they came"

    def missing_cards(self):
        with serve(self.site, missing=("tramberla-later.data",)) as url:
            page = self.browser.open(url, WIDTH, HEIGHT)
            try:
                self.browser.wait(page, "window.tramberla && window.tramberla.laterArrived === 'failed'")
                notice = self.browser.eval(page, "document.getElementById('notice').textContent")
                if "non si possono scaricare" not in notice:
                    raise Failure(f"the page's notice: {notice!r}")
                self.wait_pixel(page, START_PIXEL, TAN, "the start screen without the cards")
                self.browser.click(page, *NAME_BOX)
                self.browser.key(page, "Enter")
                screen = self.wait_dealt(page)
                x, y, w, h = screen.boxes[1]
                self.browser.click(page, x + w // 2, y + h // 2)
                self.browser.wait(page, "window.tramberla.error !== ''")
                error = self.browser.eval(page, "window.tramberla.error")
                if "Carte/" not in error or ".jpg" not in error:
                    raise Failure(f"the card turned without its face got: {error!r}")
            finally:
                self.browser.close(page)
        return f"the notice, then the game's report: {error.strip()[:120]}"

    def quick_typing(self):
        with serve(self.site) as url:
            page = self.browser.open(url, WIDTH, HEIGHT)
            try:
                self.browser.wait(page, "window.tramberla && window.tramberla.ready")
                self.wait_pixel(page, START_PIXEL, TAN, "the start screen")
                # The click and the letters in one task of the page: the
                # game sees the click only after the browser has handed over
                # the letters.
                self.browser.eval(page, """(() => {
                  const at = {bubbles: true, clientX: %d, clientY: %d, button: 0};
                  const canvas = document.getElementById("canvas");
                  canvas.dispatchEvent(new MouseEvent("mousemove", at));
                  canvas.dispatchEvent(new MouseEvent("mousedown", at));
                  canvas.dispatchEvent(new MouseEvent("mouseup", at));
                  for (const c of "Zeta") {
                    window.dispatchEvent(new KeyboardEvent("keypress", {key: c, charCode: c.charCodeAt(0), bubbles: true}));
                  }
                })()""" % NAME_BOX)
                until = time.monotonic() + 20
                name = ""
                while "Zeta" not in name and time.monotonic() < until:
                    time.sleep(0.1)
                    name = self.browser.eval(page, "UTF8ToString(Module._tramberla_name())")
                if "Zeta" not in name:
                    raise Failure(f"the box holds {name!r}: letters typed with the click were lost")
            finally:
                self.browser.close(page)
        return f"the box holds {name!r}"

    def wait_dealt(self, page):
        """Waits until the 18 cards lie dealt, every one showing the same back."""
        screen = PageScreen(self.browser, page, self.work)
        until = time.monotonic() + 60
        while time.monotonic() < until:
            raw = screen.grab()
            sigs = [screen.signature(raw, s) for s in range(1, 19)]
            if not any(memory_player.is_removed(g) for g in sigs) and all(memory_player.same(g, sigs[0]) for g in sigs):
                return screen
            time.sleep(0.1)
        raise Failure("waited 60 s for the cards to be dealt")

    def wait_console(self, page, text, what):
        until = time.monotonic() + 30
        while time.monotonic() < until:
            if text in "\n".join(self.browser.console(page)):
                return
            time.sleep(0.2)
        raise Failure(f"waited 30 s for {what}")


def linux_start_screen(game, png, work):
    """The Linux build's start screen at 1024x768, in an X display of its own."""
    tree = os.path.join(work, "linux")
    os.makedirs(tree, exist_ok=True)
    data = os.path.join(os.path.dirname(os.path.abspath(game)), "Tramberla")
    shutil.copytree(data, os.path.join(tree, "Tramberla"), dirs_exist_ok=True)
    shutil.copy(game, os.path.join(tree, "tramberla"))
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            pass_fds=(w,), stderr=subprocess.DEVNULL)
    os.close(w)
    display = ":" + os.read(r, 16).decode().strip()
    os.close(r)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    game_run = subprocess.Popen(["./tramberla"], cwd=tree, env=env, stderr=subprocess.DEVNULL)
    try:
        until = time.monotonic() + 60
        while time.monotonic() < until:
            subprocess.run(["import", "-display", display, "-window", "root", png], capture_output=True)
            out = subprocess.run(["convert", png, "-crop", f"1x1+{START_PIXEL[0]}+{START_PIXEL[1]}", "-depth", "8",
                                  "rgb:-"], capture_output=True).stdout
            if tuple(out[:3]) == TAN:
                return
            time.sleep(0.1)
        raise Failure("the Linux build did not show its start screen")
    finally:
        game_run.send_signal(signal.SIGTERM)
        game_run.wait()
        xvfb.terminate()
        xvfb.wait()


ORDER = ["start_screen", "whole_game", "audio", "reload", "second_tab", "goodbye", "damaged_upload", "damaged_store",
         "late_cards", "missing_cards", "touch", "sharp", "quick_typing"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("site")
    parser.add_argument("--linux-game")
    parser.add_argument("--only")
    args = parser.parse_args()
    chosen = args.only.split(",") if args.only else ORDER
    failed = []
    with tempfile.TemporaryDirectory(prefix="tramberla-web-") as work, serve(args.site) as url, \
            Browser() as browser:
        tests = Tests(browser, args.site, url, work, args.linux_game)
        for name in ORDER:
            if name not in chosen:
                continue
            started = time.monotonic()
            try:
                said = getattr(tests, name)()
                print(f"ok   {name} ({time.monotonic() - started:.1f} s): {said}", flush=True)
            except Exception as e:  # every test reports, whatever went wrong
                failed.append(name)
                detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
                print(f"FAIL {name} ({time.monotonic() - started:.1f} s): {detail}", flush=True)
                if tests.page is not None:
                    print("     the page said: " + " | ".join(browser.console(tests.page)[-8:]), flush=True)
    print(f"{len(chosen) - len(failed)} of {len(chosen)} web tests passed" + (f"; failed: {' '.join(failed)}" if failed else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
