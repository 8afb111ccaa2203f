#!/usr/bin/python3
"""Kills tramberla-headless with SIGKILL at random moments while it plays whole
games and saves them, round after round on one data folder, and checks that
every next start finds the data files whole (it answers "ready"). Then two
drivers at once on the folder: the second refuses with the game's report and
the first one's result is kept. Last, one undisturbed run: afterwards the
folder holds the game's two files only, each of them whole.

usage: kill_loop.py DRIVER WORK STARTING_DATA [ROUNDS [SEED]]
  DRIVER         the tramberla-headless executable
  WORK           a folder to make the data tree in (emptied first)
  STARTING_DATA  the Dati folder the game ships
Standard library only; run with /usr/bin/python3.
"""

import os
import random
import re
import shlex
import shutil
import signal
import subprocess
import sys
import threading
import time


class Ended(Exception):
    """The driver is gone: killed, or it ended on its own."""


class Failure(Exception):
    pass


class Run:
    def __init__(self, driver, root, seed):
        self.proc = subprocess.Popen([driver, "--candidates", root, "--seed", str(seed)],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def answer(self):
        line = self.proc.stdout.readline()
        if not line:
            raise Ended()
        text = line.decode("utf-8").rstrip("\n")
        if text.startswith("error"):
            raise Failure("the driver answered: " + text)
        return text

    def send(self, line):
        try:
            self.proc.stdin.write((line + "\n").encode("utf-8"))
            self.proc.stdin.flush()
        except (BrokenPipeError, ValueError):
            raise Ended()
        return self.answer()

    def close(self):
        for stream in (self.proc.stdin, self.proc.stdout):
            try:
                stream.close()
            except BrokenPipeError:
                pass
        return self.proc.wait()


def play(run, games, name):
    """From the start: whole games, each ranked and saved, then the exit
    that saves the settings."""
    started = run.answer()
    if started != "ready":
        raise Failure("start: " + started)
    run.send("advance 3000")
    play_on(run, games, name)


def play_on(run, games, name):
    for game in range(games):
        run.send("click TxtGiocatore")
        if game == 0:
            run.send("key 65 ctrl")
            run.send("type " + name)
        run.send("key 13")
        run.send("advance 5400")
        slots = {}
        for slot in range(1, 19):
            slots.setdefault(run.send("get lblCarta %d" % slot), []).append(slot)
        for triple in slots.values():
            for slot in triple:
                run.send("click ImgCarta %d" % slot)
            run.send("advance 2250")
    run.send("key 27")
    run.send("click lblEsci 0")
    if run.send("advance 1500") != "exited":
        raise Failure("the exit did not end the driver")


def dati(work):
    return os.path.join(work, "Tramberla", "Dati")


def make_tree(work, starting):
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "Tramberla", "Carte"))
    shutil.copytree(starting, dati(work), ignore=shutil.ignore_patterns("README*"))
    for n in range(1, 41):
        with open(os.path.join(work, "Tramberla", "Carte", "%02d.jpg" % n), "w") as f:
            f.write("card")
    for back in ("Dorso Rosso.jpg", "Dorso Blu.jpg"):
        with open(os.path.join(work, "Tramberla", "Carte", back), "w") as f:
            f.write("back")


def check_whole(work):
    names = sorted(os.listdir(dati(work)))
    if names != ["Classifica.txt", "Impostazioni.txt"]:
        raise Failure("the data folder holds %s" % names)
    if sorted(os.listdir(os.path.join(work, "Tramberla"))) != ["Carte", "Dati"]:
        raise Failure("the tree holds %s" % sorted(os.listdir(os.path.join(work, "Tramberla"))))
    for name, values in (("Classifica.txt", 40), ("Impostazioni.txt", 3)):
        with open(os.path.join(dati(work), name), "rb") as f:
            data = f.read()
        if not re.fullmatch(rb'("[^"\r\n]*"\r\n){%d}' % values, data):
            raise Failure("%s is not %d quoted CR LF lines: %r" % (name, values, data[:200]))


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    driver, work, starting = argv[1], os.path.abspath(argv[2]), argv[3]
    rounds = int(argv[4]) if len(argv) > 4 else 120
    seed = int(argv[5]) if len(argv) > 5 else random.randrange(1 << 30)
    rng = random.Random(seed)
    # Said first, so that a run that fails half way can be played again.
    again = shlex.join([argv[0], driver, work, starting, str(rounds), str(seed)])
    print("kill_loop: seed %d (the same draws again: %s)" % (seed, again), flush=True)
    root = work + "/"
    make_tree(work, starting)

    # How long the start and the play of an undisturbed round last, to kill
    # within them: most rounds while they play and save, some while they
    # start (and clean up).
    began = time.monotonic()
    run = Run(driver, root, 1)
    run.answer()
    started = time.monotonic()
    run.send("advance 3000")
    play_on(run, 3, "Prova")
    played = time.monotonic()
    run.close()
    start_length, play_length = started - began, played - started

    killed = left_behind = 0
    for n in range(rounds):
        run = Run(driver, root, n + 2)
        kill = lambda pid=run.proc.pid: os.kill(pid, signal.SIGKILL)
        timer = threading.Timer(rng.uniform(0, start_length), kill)
        during_start = n % 8 == 0
        if during_start:
            timer.start()
        try:
            if run.answer() != "ready":  # after any kill: the files are whole
                raise Failure("round %d did not start" % n)
            if not during_start:
                timer = threading.Timer(rng.uniform(0, play_length), kill)
                timer.start()
            began = time.monotonic()
            run.send("advance 3000")
            play_on(run, 3, "Giocatore %d" % n)
            if not during_start:  # the machine is busier, or idler, than it was
                play_length = time.monotonic() - began
        except Ended:
            pass
        timer.cancel()
        if run.close() == -signal.SIGKILL:
            killed += 1
            left_behind += len(os.listdir(dati(work))) > 2
    print("kill_loop: %d rounds, %d killed, %d of them leaving a temporary file behind" % (rounds, killed, left_behind))

    # Two copies at once: the second ends at its start, having written nothing.
    first = Run(driver, root, 7)
    if first.answer() != "ready":
        raise Failure("the first copy did not start")
    before = {name: open(os.path.join(dati(work), name), "rb").read() for name in os.listdir(dati(work))}
    second = subprocess.run([driver, "--candidates", root], input=b"", capture_output=True)
    expected = ("error: Tramberla è già aperto con i dati della cartella «%sTramberla/Dati»: chiudi l'altra "
                "finestra del gioco prima di aprirne un'altra.\n" % root)
    if second.returncode != 1 or second.stdout.decode("utf-8") != expected:
        raise Failure("the second copy: status %d, %r" % (second.returncode, second.stdout))
    if {name: open(os.path.join(dati(work), name), "rb").read() for name in os.listdir(dati(work))} != before:
        raise Failure("the second copy changed the data folder")
    first.send("advance 3000")
    play_on(first, 1, "Prima copia")
    first.close()
    with open(os.path.join(dati(work), "Classifica.txt"), "rb") as f:
        if b'"Prima copia"' not in f.read():
            raise Failure("the first copy's result is not in the leaderboard")

    run = Run(driver, root, 8)
    play(run, 1, "Ultima")
    if run.close() != 0:
        raise Failure("the undisturbed run did not end with status 0")
    check_whole(work)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except Failure as e:
        print("kill_loop: " + str(e), file=sys.stderr)
        sys.exit(1)
