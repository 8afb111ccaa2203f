"""What the web page's tests and benchmark share: the page served from
127.0.0.1, and Debian's Chromium driven through browser.mjs."""

import contextlib
import functools
import http.server
import json
import os
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import memory_player  # noqa: E402  the real-window tests' player
from memory_player import Failure  # noqa: E402,F401  one kind of failure for the player and the page

HERE = os.path.dirname(os.path.abspath(__file__))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".ogg": "audio/ogg",
                             ".data": "application/octet-stream"})

    def log_message(self, *args):
        pass


class SlowHandler(QuietHandler):
    """A host on a bad day: the files named in `held` wait for their event
    before they are sent; those in `missing` are not there."""

    held = {}
    missing = ()

    def do_GET(self):
        name = self.path.split("?")[0].rsplit("/", 1)[-1]
        if name in self.missing:
            self.send_error(404)
            return
        if name in self.held:
            self.held[name].wait(120)
        super().do_GET()


@contextlib.contextmanager
def serve(folder, held=None, missing=()):
    """A static host for `folder` on a free port of 127.0.0.1: yields its
    address. `held` maps file names to threading.Event: each is sent once its
    event is set; the files named in `missing` answer 404."""
    if held or missing:
        handler = functools.partial(type("Slow", (SlowHandler,), {"held": held or {}, "missing": tuple(missing)}),
                                    directory=folder)
    else:
        handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


class Browser:
    def __init__(self):
        self.process = None

    def __enter__(self):
        node = os.environ.get("NODE", "node")
        self.process = subprocess.Popen([node, os.path.join(HERE, "browser.mjs")], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True, bufsize=1)
        return self

    def __exit__(self, *exc):
        with contextlib.suppress(Exception):
            self.call("quit")
        with contextlib.suppress(Exception):
            self.process.wait(timeout=20)
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def call(self, op, **args):
        self.process.stdin.write(json.dumps(dict(op=op, **args)) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise Failure(f"the browser ended during {op}")
        answer = json.loads(line)
        if "error" in answer:
            raise Failure(f"{op}: {answer['error']}")
        return answer.get("ok")

    def open(self, url, width, height, nocache=False, touch=False, scale=1):
        """A page `width` x `height` CSS pixels; with `touch` on a touch screen, with `scale` on a screen of
        that devicePixelRatio."""
        return self.call("open", url=url, width=width, height=height, nocache=nocache, touch=touch, scale=scale)

    def shot(self, page, path):
        return self.call("shot", page=page, path=path)

    def rgb(self, page, path):
        """The page's viewport as raw 8-bit RGB, row after row."""
        self.shot(page, path)
        return subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True, check=True).stdout

    def pixel(self, page, xy, path):
        self.shot(page, path)
        out = subprocess.run(["convert", path, "-crop", f"1x1+{xy[0]}+{xy[1]}", "-depth", "8", "rgb:-"],
                             capture_output=True, check=True).stdout
        return tuple(out[:3])

    def click(self, page, x, y, tap=False):
        return self.call("click", page=page, x=x, y=y, tap=tap)

    def click_selector(self, page, selector):
        return self.call("eval", page=page, expr=f"document.querySelector({json.dumps(selector)}).click(), true")

    def key(self, page, key):
        return self.call("key", page=page, key=key)

    def type(self, page, text):
        return self.call("type", page=page, text=text)

    def insert(self, page, text):
        """Text as a phone's keyboard types it: into the focused field, with no key events."""
        return self.call("insert", page=page, text=text)

    def zoom(self, page, scale, width, height):
        """As the browser's zoom does: devicePixelRatio `scale`, the page `width` x `height` CSS pixels."""
        return self.call("zoom", page=page, scale=scale, width=width, height=height)

    def eval(self, page, expr):
        return self.call("eval", page=page, expr=expr)

    def wait(self, page, expr, timeout_ms=60000):
        """Waits until `expr` is true in the page; returns the page's clock then, in ms."""
        return self.call("wait", page=page, expr=expr, timeout=timeout_ms)

    def reload(self, page):
        return self.call("reload", page=page)

    def close(self, page):
        return self.call("close", page=page)

    def requests(self, page):
        return self.call("requests", page=page)

    def console(self, page):
        return self.call("console", page=page)

    def metrics(self, page):
        return self.call("metrics", page=page)

    def upload(self, page, selector, path):
        return self.call("upload", page=page, selector=selector, path=path)

    def download(self, page, selector, path):
        return self.call("download", page=page, selector=selector, path=path)
