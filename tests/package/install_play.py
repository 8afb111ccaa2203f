#!/usr/bin/python3
"""The package as players meet it.

Installs the .deb with apt (its dependencies with it) and then, as two
ordinary users made for the test, each from their own home folder, starts
the installed `tramberla` in an X display of its own. The first user, started
without HOME (the game then finds the home folder in the password
database), plays a whole game through the real window, finds the result in
their own leaderboard under ~/.local/share, leaves with Esc and "Sì" and
finds the settings saved there. The second user's files must not know the first one's
game, and the shared tree must stay byte for byte as the package installed it.

Usage: install_play.py PATH/TO/tramberla_<version>_<arch>.deb
Exits 77 (skipped) when not root or a tool is missing.
"""

import hashlib
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

SHARED = "/usr/share/games/Tramberla"
USERS = ["tramberla-prova1", "tramberla-prova2"]
SAGE = (153, 183, 140)

# Where things are on a 1024x768 screen, in pixels (the design's twips / 15).
CARD_LEFT = [450, 2950, 5450, 7950, 10450, 12945]
CARD_TOP = [570, 4245, 7920]
CARD_SIZE = (1875, 2940)
NAME_BOX = (508, 696)
EXIT_YES = (468, 130)
EXIT_YES_CORNER = (436, 115)
CREAM = (255, 255, 236)
RULES_PANEL = (191, 600)
TAN = (201, 150, 103)


class Failure(Exception):
    pass


def run(*args, **kw):
    return subprocess.run(args, check=True, **kw)


def wait_for(what, test, timeout=60.0, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        time.sleep(step)
    raise Failure("timed out waiting for " + what)


def tree_digest(root):
    h = hashlib.sha256()
    for folder, dirs, files in sorted(os.walk(root)):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            st = os.lstat(path)
            h.update(("%s %o\n" % (os.path.relpath(path, root), st.st_mode)).encode())
            with open(path, "rb") as f:
                h.update(f.read())
    return h.hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


# --- pictures: the screen and the card files, as 8x8 signatures -------------

def parse_ppm(data):
    parts, pos = [], 0
    while len(parts) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        parts.append(data[start:pos])
    assert parts[0] == b"P6" and parts[3] == b"255"
    return int(parts[1]), int(parts[2]), data[pos + 1:]


class Picture:
    def __init__(self, ppm):
        self.width, self.height, self.rgb = parse_ppm(ppm)

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def signature(self, left, top, width, height, n=8):
        sig = []
        for by in range(n):
            for bx in range(n):
                x0, x1 = left + bx * width // n, left + (bx + 1) * width // n
                y0, y1 = top + by * height // n, top + (by + 1) * height // n
                total = [0, 0, 0]
                for y in range(y0, y1):
                    row = (y * self.width + x0) * 3
                    for x in range(x1 - x0):
                        for c in range(3):
                            total[c] += self.rgb[row + 3 * x + c]
                count = (x1 - x0) * (y1 - y0)
                sig.extend(t / count for t in total)
        return sig


def distance(a, b):
    return sum(abs(x - y) for x, y in zip(a, b))


class Screen:
    def __init__(self, display):
        self.display = display

    def grab(self):
        ppm = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                             check=True, capture_output=True).stdout
        return Picture(ppm)

    def xdotool(self, *args):
        run("xdotool", *args, env=dict(os.environ, DISPLAY=self.display))

    def click(self, x, y):
        self.xdotool("mousemove", str(x), str(y), "click", "1")

    def key(self, *keys):
        self.xdotool("key", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "50", text)


def slot_rect(slot):
    row, col = (slot - 1) // 6, (slot - 1) % 6
    left, top = round(CARD_LEFT[col] / 15), round(CARD_TOP[row] / 15)
    right, bottom = round((CARD_LEFT[col] + CARD_SIZE[0]) / 15), round((CARD_TOP[row] + CARD_SIZE[1]) / 15)
    inset = 4  # clear of the edges that rounding may move by a pixel
    return left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset


def slot_centre(slot):
    left, top, width, height = slot_rect(slot)
    return left + width // 2, top + height // 2


class CardReader:
    """Tells what a table place shows: a card face (its number), a back, or
    nothing, by the nearest picture of the installed data tree."""

    def __init__(self):
        _, _, width, height = slot_rect(1)
        self.size = (width, height)
        self.known = {}
        names = ["%02d" % n for n in range(1, 41)] + ["Dorso Rosso", "Dorso Blu"]
        for name in names:
            path = os.path.join(SHARED, "Carte", name + ".jpg")
            # The place shows the whole picture stretched to its rectangle;
            # the inset crops the same share of it.
            full = (round(CARD_SIZE[0] / 15), round(CARD_SIZE[1] / 15))
            ppm = subprocess.run(["convert", path, "-resize", "%dx%d!" % full, "-depth", "8", "ppm:-"],
                                 check=True, capture_output=True).stdout
            pic = Picture(ppm)
            label = "back" if name.startswith("Dorso") else int(name)
            self.known.setdefault(label, []).append(pic.signature(4, 4, width, height))
        self.known["empty"] = [list(SAGE) * 64]

    def read(self, screen_picture, slot):
        sig = screen_picture.signature(*slot_rect(slot))
        best = min(((distance(sig, s), label) for label, sigs in self.known.items() for s in sigs))
        return best[1]


# --- the game as a player meets it -----------------------------------------

class Game:
    def __init__(self, user, home, display, log, with_home=True):
        self.screen = Screen(display)
        env = {"USER": user, "LOGNAME": user, "LANG": "C.UTF-8",
               "PATH": "/usr/local/bin:/usr/bin:/bin:/usr/games", "DISPLAY": display,
               "SDL_AUDIODRIVER": "dummy"}
        if with_home:
            env["HOME"] = home
        self.log = open(log, "wb")
        self.process = subprocess.Popen(
            ["runuser", "-u", user, "--", "env", "-i"] + ["%s=%s" % kv for kv in env.items()] + ["tramberla"],
            cwd=home, stdout=self.log, stderr=self.log)

    def alive(self):
        return self.process.poll() is None

    def pixel(self, x, y):
        if not self.alive():
            raise Failure("the game ended")
        return self.screen.grab().pixel(x, y)

    def wait_start_screen(self):
        wait_for("the start screen", lambda: self.pixel(*RULES_PANEL) == TAN)

    def exit_with_yes(self):
        self.screen.key("Escape")
        wait_for("the exit panel", lambda: self.pixel(*EXIT_YES_CORNER) == CREAM, timeout=10)
        self.screen.click(*EXIT_YES)
        status = self.process.wait(timeout=30)
        if status != 0:
            raise Failure("exit status %d" % status)

    def kill(self):
        if self.alive():
            self.process.kill()
            self.process.wait()


def play_whole_game(game, reader):
    """Plays until the table is empty, learning the cards as a player does."""
    screen = game.screen

    def states():
        pic = screen.grab()
        return {slot: reader.read(pic, slot) for slot in range(1, 19)}

    wait_for("the dealt table", lambda: all(s == "back" for s in states().values()), timeout=30)
    face = {}  # slot -> card number, once seen
    removed = set()

    def turn(slot):
        screen.click(*slot_centre(slot))
        seen = wait_for("place %d to turn" % slot,
                        lambda: (lambda s: s if isinstance(s, int) else None)(reader.read(screen.grab(), slot)),
                        timeout=10)
        face[slot] = seen
        return seen

    while len(removed) < 18:
        if not game.alive():
            raise Failure("the game ended during play")
        left = [s for s in range(1, 19) if s not in removed]
        by_card = {}
        for s in left:
            if s in face:
                by_card.setdefault(face[s], []).append(s)
        complete = [slots for slots in by_card.values() if len(slots) == 3]
        attempt = []
        if complete:
            for s in complete[0]:
                turn(s)
                attempt.append(s)
        else:
            # One attempt: an unknown card, then the places known to match
            # it, then more unknown ones while they keep matching.
            unknown = [s for s in left if s not in face]
            card = turn(unknown[0])
            attempt.append(unknown[0])
            matching = [s for s in by_card.get(card, [])]
            pool = matching + [s for s in unknown[1:]]
            for s in pool:
                if len(attempt) == 3:
                    break
                attempt.append(s)
                if turn(s) != card:
                    break
        if len(attempt) == 3 and len({face[s] for s in attempt}) == 1:
            if len(removed) == 15:
                return  # the last triple ends the game: the leaderboards cover the table
            wait_for("the triple to leave the table",
                     lambda: all(reader.read(screen.grab(), s) == "empty" for s in attempt), timeout=15)
            removed.update(attempt)
        else:
            wait_for("the cards to turn back",
                     lambda: all(reader.read(screen.grab(), s) == "back" for s in attempt), timeout=15)


def main():
    if len(sys.argv) != 2:
        print("usage: install_play.py PACKAGE.deb", file=sys.stderr)
        return 2
    deb = os.path.abspath(sys.argv[1])
    if os.geteuid() != 0:
        print("SKIP: installing a package needs root")
        return 77
    for tool in ["apt-get", "dpkg", "useradd", "userdel", "runuser", "Xvfb", "xdotool", "import", "convert"]:
        if not shutil.which(tool):
            print("SKIP: %s is not installed" % tool)
            return 77
    if not os.path.isfile(deb):
        print("FAIL: no package at " + deb)
        return 1

    was_installed = subprocess.run(["dpkg-query", "-W", "-f", "${Status}", "tramberla"],
                                   capture_output=True, text=True).stdout == "install ok installed"
    work = tempfile.mkdtemp(prefix="tramberla-package-")
    os.chmod(work, 0o755)
    xvfb = None
    display = ":"
    games = []
    try:
        env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
        apt = subprocess.run(["apt-get", "install", "-y", "-q", "--no-install-recommends", "--reinstall", deb],
                             env=env, capture_output=True, text=True)
        if apt.returncode != 0:
            raise Failure("apt-get could not install the package:\n" + apt.stdout + apt.stderr)
        before = tree_digest(SHARED)
        for tool in ["/usr/games/tramberla", "/usr/share/applications/it.tramberla.Tramberla.desktop",
                     "/usr/share/metainfo/it.tramberla.Tramberla.metainfo.xml",
                     "/usr/share/icons/hicolor/256x256/apps/it.tramberla.Tramberla.png",
                     "/usr/share/man/man6/tramberla.6.gz"]:
            if not os.path.exists(tool):
                raise Failure("not installed: " + tool)
        for user in USERS:
            subprocess.run(["userdel", "-r", user], capture_output=True)
            run("useradd", "--create-home", "--home-dir", os.path.join(work, user), "--shell", "/bin/sh", user)

        # Xvfb names the display it found free on a pipe.
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp", "-ac"], pass_fds=(write_end,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            display = ":" + pipe.readline().strip()
        if display == ":":
            raise Failure("Xvfb did not start")
        reader = CardReader()

        # The first player, without HOME: a whole game, then Esc and "Sì".
        home1 = os.path.join(work, USERS[0])
        own1 = os.path.join(home1, ".local/share/Tramberla")
        game = Game(USERS[0], home1, display, os.path.join(work, "game1.log"), with_home=False)
        games.append(game)
        game.wait_start_screen()
        game.screen.click(*NAME_BOX)
        game.screen.key("End", *["BackSpace"] * 12)
        game.screen.type("Prova")
        game.screen.key("Return")
        play_whole_game(game, reader)
        board_file = os.path.join(own1, "Dati/Classifica.txt")
        wait_for("the result in the player's leaderboard", lambda: b'"Prova"' in read(board_file), timeout=20)
        game.exit_with_yes()
        settings = read(os.path.join(own1, "Dati/Impostazioni.txt"))
        if not settings.startswith(b'"Prova"\r\n'):
            raise Failure("settings not saved in the player's folder: %r" % settings)
        if pwd.getpwuid(os.stat(board_file).st_uid).pw_name != USERS[0]:
            raise Failure("the leaderboard does not belong to the player")
        for folder in ["Carte", "Audio", "Musiche"]:
            if os.readlink(os.path.join(own1, folder)) != os.path.join(SHARED, folder):
                raise Failure(folder + " is not a link to the shared tree")
        print("ok: a whole game as %s without HOME, the result and the settings in %s" % (USERS[0], own1))

        # The second player starts from the shared tree, not from the first.
        home2 = os.path.join(work, USERS[1])
        own2 = os.path.join(home2, ".local/share/Tramberla")
        first_board = read(board_file)
        game = Game(USERS[1], home2, display, os.path.join(work, "game2.log"))
        games.append(game)
        game.wait_start_screen()
        game.exit_with_yes()
        if read(os.path.join(own2, "Dati/Classifica.txt")) != read(os.path.join(SHARED, "Dati/Classifica.txt")):
            raise Failure("the second player's leaderboard is not the shared one")
        if read(board_file) != first_board:
            raise Failure("the second player changed the first one's leaderboard")
        print("ok: %s has files of their own" % USERS[1])

        if tree_digest(SHARED) != before:
            raise Failure("the shared tree changed")
        print("ok: the shared tree is as the package installed it")
        return 0
    except Failure as e:
        print("FAIL: %s" % e)
        if xvfb and xvfb.poll() is None and display != ":":
            shot = os.path.join(tempfile.gettempdir(), "tramberla-install-play-failure.png")
            subprocess.run(["import", "-display", display, "-window", "root", shot], capture_output=True)
            print("  the screen at the failure: " + shot)
        for n in (1, 2):
            log = os.path.join(work, "game%d.log" % n)
            if os.path.exists(log):
                for line in read(log).decode(errors="replace").splitlines():
                    print("  game %d: %s" % (n, line))
        return 1
    finally:
        for game in games:
            game.kill()
        if xvfb:
            xvfb.kill()
            xvfb.wait()
        for user in USERS:
            subprocess.run(["userdel", "-r", user], capture_output=True)
        if not was_installed:
            subprocess.run(["apt-get", "purge", "-y", "-q", "tramberla"], capture_output=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
