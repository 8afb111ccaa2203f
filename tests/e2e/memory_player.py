#!/usr/bin/python3
"""Plays one whole game in the real window, as a player with a good memory
would: it turns unknown cards, remembers every face it has seen, and buys an
article as soon as it knows where its three copies lie.

The game must show a dealt table (after Enter in the name box). The screen
is read through ImageMagick's `import`, the clicks go through `xdotool`, on
the display in $DISPLAY. Exits 0 once the table is empty, 1 on a failure,
with a line that says what went wrong.

With --keys it plays from the keyboard alone, as a player without a mouse
would: the arrows take the card cursor (seen on screen, its yellow ring
around a card) to the card it wants, and Space turns it; no mouse event is
sent at all.

With --away SECONDS, after its first attempt it leaves the window for that
long (the keyboard focus goes to the root window), checks that the paused
game covers its table, comes back and clicks once to resume; at the end it
prints the seconds from its first click to the end of the game and the
seconds it was away, as measured here.

usage: memory_player.py WIDTHxHEIGHT [--away SECONDS | --keys]
"""

import subprocess
import sys
import time

# Design rectangles of the card pictures, in twips (15 a pixel at 1024x768).
CARD_LEFT = [450, 2950, 5450, 7950, 10450, 12945]
CARD_TOP = [570, 4245, 7920]
CARD_WIDTH, CARD_HEIGHT = 1875, 2940
SAGE = (153, 183, 140)  # the window's background, where a card was removed
TAN = (201, 150, 103)  # the panels, which come back when the game ends
NIGHT = (34, 45, 64)  # the cover of a paused game
GRID_X, GRID_Y = 4, 6  # the signature of a card: mean colours of a grid of cells
DEADLINE_S = 60  # for any one thing to show on screen


class Failure(Exception):
    pass


def card_rect(slot, width, height):
    """A card picture in screen pixels: x, y, w, h."""
    kx, ky, dx = width / 1024, height / 768, 0
    if (width, height) == (1366, 768):  # the wide screen keeps the design's width
        kx, dx = 1, 2565
    row, col = (slot - 1) // 6, (slot - 1) % 6
    x0 = round((CARD_LEFT[col] + dx) * kx / 15)
    x1 = round((CARD_LEFT[col] + dx + CARD_WIDTH) * kx / 15)
    y0 = round(CARD_TOP[row] * ky / 15)
    y1 = round((CARD_TOP[row] + CARD_HEIGHT) * ky / 15)
    return x0, y0, x1 - x0, y1 - y0


def card_box(slot, width, height):
    """The inner part of a card picture in screen pixels: x, y, w, h."""
    x, y, w, h = card_rect(slot, width, height)
    inset_x, inset_y = w // 8, h // 10
    return x + inset_x, y + inset_y, w - 2 * inset_x, h - 2 * inset_y


# The keyboard's card cursor: a yellow band between two dark lines just
# outside the card, 4 pixels wide at 768 rows and as much more as the
# screen is taller.
CURSOR_YELLOW = (255, 214, 0)


def cursor_probe(slot, width, height):
    """A pixel in the middle of the cursor's yellow band left of the card."""
    x, y, _, h = card_rect(slot, width, height)
    band = max(3, round(4 * height / 768))
    line = max(1, band // 3)
    return x - line - band // 2 - 1, y + h // 2


def cursor_target(present, slot, key):
    """Where an arrow takes the cursor from `slot` (1..18) on a table whose
    cards still there are `present`: Left and Right in reading order,
    wrapping; Up and Down along the column, wrapping, and from a column with
    no other card to the nearest one that holds one (the left one first), to
    its next card that way. The game's own rule, written again from its
    description."""
    step = -1 if key in ("Left", "Up") else 1
    if key in ("Left", "Right"):
        for k in range(1, 19):
            s = (slot - 1 + step * k) % 18 + 1
            if s in present:
                return s
        return slot
    row, col = (slot - 1) // 6, (slot - 1) % 6

    def first(column, count):
        for k in range(1, count + 1):
            s = ((row + step * k) % 3) * 6 + column + 1
            if s in present:
                return s
        return None

    target = first(col, 2)
    if target is not None:
        return target
    for d in range(1, 6):
        for other in (col - d, col + d):
            if 0 <= other < 6 and first(other, 3) is not None:
                return first(other, 3)
    return slot


class Screen:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.boxes = {s: card_box(s, width, height) for s in range(1, 19)}

    def grab(self):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True,
                             check=True).stdout
        if len(raw) < self.width * self.height * 3:
            raise Failure(f"screenshot of {len(raw)} bytes")
        return raw

    def signature(self, raw, slot):
        x, y, w, h = self.boxes[slot]
        sig = []
        for gy in range(GRID_Y):
            for gx in range(GRID_X):
                cx0, cx1 = x + w * gx // GRID_X, x + w * (gx + 1) // GRID_X
                cy0, cy1 = y + h * gy // GRID_Y, y + h * (gy + 1) // GRID_Y
                total, n = [0, 0, 0], 0
                for py in range(cy0, cy1, 3):
                    row = py * self.width * 3
                    for px in range(cx0, cx1, 3):
                        i = row + px * 3
                        total[0] += raw[i]
                        total[1] += raw[i + 1]
                        total[2] += raw[i + 2]
                        n += 1
                sig.extend(t / n for t in total)
        return sig

    def game_over(self, raw):
        """The leaderboards panel is back: it covers the gap between the first
        two rows of the table, which shows the background during a game."""
        x, y = self.width * 500 // 1024, self.height * 258 // 768
        i = (y * self.width + x) * 3
        return all(abs(raw[i + k] - TAN[k]) < 8 for k in range(3))

    def click(self, slot):
        x, y, w, h = self.boxes[slot]
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)

    def cursor_on(self, raw, slot):
        x, y = cursor_probe(slot, self.width, self.height)
        i = (y * self.width + x) * 3
        return all(abs(raw[i + k] - CURSOR_YELLOW[k]) < 24 for k in range(3))


class Look:
    """One screenshot; a card's signature is worked out when first asked for."""

    def __init__(self, screen, raw):
        self.screen, self.raw, self.sigs = screen, raw, {}

    def __getitem__(self, slot):
        if slot not in self.sigs:
            self.sigs[slot] = self.screen.signature(self.raw, slot)
        return self.sigs[slot]


def distance(a, b):
    return max(abs(p - q) for p, q in zip(a, b))


def same(a, b):
    return distance(a, b) < 24


def is_removed(sig):
    return all(abs(sig[i + k] - SAGE[k]) < 12 for i in range(0, len(sig), 3) for k in range(3))


class Player:
    def __init__(self, screen, keys=False):
        self.screen = screen
        self.keys = keys  # plays from the keyboard alone
        self.cursor = None  # the card under the keyboard's cursor, once shown
        self.arrows = 0
        self.back = None  # the signature of a face-down card
        self.face = {}  # slot -> signature of its face, once seen
        self.removed = set()
        self.clicks = 0
        self.over = False
        self.first_click_at = None
        self.ended_at = None
        self.away_s = 0.0

    def wait(self, what, condition):
        until = time.monotonic() + DEADLINE_S
        while time.monotonic() < until:
            sigs = Look(self.screen, self.screen.grab())
            if condition(sigs):
                return sigs
            time.sleep(0.05)
        raise Failure(f"waited {DEADLINE_S} s for {what}")

    def wait_for_deal(self):
        def dealt(sigs):
            backs = [sigs[s] for s in range(1, 19)]
            return not any(is_removed(b) for b in backs) and all(same(b, backs[0]) for b in backs)

        sigs = self.wait("the dealt table", dealt)
        self.back = sigs[1]

    def key(self, name):
        subprocess.run(["xdotool", "key", name], check=True)

    def cursor_to(self, slot):
        """Takes the card cursor to the card with the fewest arrows, seeing
        the cursor move on screen after each."""
        present = {s for s in range(1, 19) if s not in self.removed}
        if self.cursor is None:
            # The first arrow of a game shows the cursor on its first card.
            self.key("Right")
            self.cursor = min(present)
            self.wait(f"the cursor on card {self.cursor}", lambda sigs: self.screen.cursor_on(sigs.raw, self.cursor))
        paths, frontier = {self.cursor: []}, [self.cursor]
        while frontier and slot not in paths:
            nxt = []
            for s in frontier:
                for k in ("Right", "Left", "Down", "Up"):
                    t = cursor_target(present, s, k)
                    if t not in paths:
                        paths[t] = paths[s] + [(k, t)]
                        nxt.append(t)
            frontier = nxt
        if slot not in paths:
            raise Failure(f"the arrows cannot reach card {slot} from card {self.cursor}")
        for k, t in paths[slot]:
            self.key(k)
            self.cursor = t
            self.arrows += 1
            self.wait(f"the cursor on card {t} after {k}", lambda sigs: self.screen.cursor_on(sigs.raw, t))

    def turn(self, slot):
        """Clicks a face-down card, or turns it from the keyboard, and returns
        its face."""
        if self.keys:
            self.cursor_to(slot)
            self.key("space")
        else:
            self.screen.click(slot)
        self.clicks += 1
        if self.first_click_at is None:
            self.first_click_at = time.monotonic()
        sigs = self.wait(f"card {slot} to turn", lambda s: not same(s[slot], self.back) and not is_removed(s[slot]))
        # The picture may still be arriving: take it once two looks agree.
        first = sigs[slot]
        sigs = self.wait(f"card {slot} to settle", lambda s: same(s[slot], first))
        self.face[slot] = sigs[slot]
        return sigs[slot]

    def settle(self, turned):
        """Waits until the attempt's cards are back face down or gone: removed
        from the table, or, after the last article, under the panel that comes
        back at the end of the game."""

        def gone(sigs, s):
            return not same(sigs[s], self.back) and not same(sigs[s], self.face[s])

        def done(sigs):
            return self.screen.game_over(sigs.raw) or all(same(sigs[s], self.back) or gone(sigs, s) for s in turned)

        sigs = self.wait("the attempt to end", done)
        if self.screen.game_over(sigs.raw):
            self.over = True
            self.ended_at = time.monotonic()
            return
        for s in turned:
            if gone(sigs, s):
                self.removed.add(s)

    def known_copies(self, face, exclude=()):
        return [s for s, f in self.face.items() if s not in self.removed and s not in exclude and same(f, face)]

    def unknown(self, exclude=()):
        return [s for s in range(1, 19) if s not in self.face and s not in self.removed and s not in exclude]

    def next_slot(self, turned):
        """The best card to turn next in the current attempt."""
        if turned:
            copies = self.known_copies(self.face[turned[0]], exclude=turned)
            if copies:
                return copies[0]
            choices = self.unknown(exclude=turned)
            if choices:
                return choices[0]
            raise Failure("no card left for the attempt")
        # A whole article already known: buy it.
        for s in sorted(self.face):
            if s not in self.removed and len(self.known_copies(self.face[s])) == 3:
                return s
        # Two known copies: start with them, the third must be among the unknown.
        for s in sorted(self.face):
            if s not in self.removed and len(self.known_copies(self.face[s])) == 2 and self.unknown():
                return s
        choices = self.unknown()
        if choices:
            return choices[0]
        left = sorted(s for s in self.face if s not in self.removed)
        near = {s: sorted(round(distance(self.face[s], self.face[t])) for t in left if t != s)[:3] for s in left}
        raise Failure(f"every card is known and none makes an article; nearest faces: {near}")

    def attempt(self):
        turned = []
        while len(turned) < 3:
            slot = self.next_slot(turned)
            face = self.turn(slot)
            turned.append(slot)
            if not same(face, self.face[turned[0]]):
                break  # a wrong card ends the attempt
        self.settle(turned)

    def step_away(self, seconds):
        """The player goes to another window and comes back."""
        game = subprocess.run(["xdotool", "search", "--name", "^Tramberla$"], capture_output=True, text=True,
                              check=True).stdout.split()[0]
        root = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True, check=True).stdout
        root = root.split("Window id:")[1].split()[0]
        # Without a window manager the keyboard follows the pointer, and a
        # window hears nothing of it: the focus is first given to the game
        # outright, as a window manager would, so that its loss is heard.
        subprocess.run(["xdotool", "windowfocus", "--sync", game], check=True)
        left_at = time.monotonic()
        subprocess.run(["xdotool", "windowfocus", root], check=True)
        self.wait("the paused game's cover", lambda sigs: all(same(sigs[s], NIGHT * (GRID_X * GRID_Y)) for s in (1, 18)))
        time.sleep(max(0.0, left_at + seconds - time.monotonic()))  # the time away is what is tested
        subprocess.run(["xdotool", "windowfocus", game], check=True)
        self.screen.click(1)
        self.away_s = time.monotonic() - left_at
        self.wait("the game to resume", lambda sigs: not same(sigs[1], NIGHT * (GRID_X * GRID_Y)))

    def play(self, away=None):
        self.wait_for_deal()
        for attempt in range(200):
            if attempt == 1 and away:
                self.step_away(away)
            self.attempt()
            if self.over:
                if len(self.removed) < 15:
                    raise Failure(f"the game ended with {18 - len(self.removed)} cards still on the table")
                return
        raise Failure(f"the table is not empty after {self.clicks} clicks")


def main(screen_class=None, usage=None):
    """Plays the game through a screen of the size named on the command line;
    another program may bring its own way of reading the screen."""
    args = sys.argv[1:]
    away, keys = None, False
    if len(args) == 3 and args[1] == "--away":
        away = float(args[2])
        args = args[:1]
    elif len(args) == 2 and args[1] == "--keys":
        keys = True
        args = args[:1]
    if len(args) != 1 or "x" not in args[0]:
        print(usage or __doc__, file=sys.stderr)
        return 2
    width, height = (int(v) for v in args[0].split("x"))
    try:
        player = Player((screen_class or Screen)(width, height), keys)
        player.play(away)
    except (Failure, subprocess.CalledProcessError) as e:
        print(f"memory_player: {e}", file=sys.stderr)
        return 1
    if keys:
        print(f"the table is empty after {player.clicks} cards turned with Space and {player.arrows} arrows")
    else:
        print(f"the table is empty after {player.clicks} clicks")
    if away:
        print(f"played {player.ended_at - player.first_click_at:.2f} s, away {player.away_s:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
