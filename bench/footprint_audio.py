#!/usr/bin/python3
"""The sound side of bench/footprint.sh.

  tunes DIR                 prints "<epoch s> <file>" each time a file in DIR is
                            opened, until it is stopped: which tunes the game loaded
  gap FILE [TIMEOUT_S]      presses Enter on $DISPLAY and prints the milliseconds from
                            the press to the first sample that is not silence in the
                            raw S16LE stereo output of SDL's disk audio driver in
                            FILE, counting only what is written after the press
  quiet FILE SECONDS        returns once nothing but silence has been written to FILE
                            for SECONDS
  render SOUNDFONT MIDI...  renders each tune offline with the fluidsynth program;
                            prints "<file> <cpu s> <music s> <lead-in ms> <cpu s dry>"
                            per tune (dry: without reverb and chorus) and
                            "load <cpu s>" for the soundfont load alone

The disk driver writes one buffer of the device per period, as a sound card
would take it, so a buffer's samples sound from the moment it reaches the
file onwards, one frame every 1/44100 s.
"""

import ctypes
import os
import resource
import struct
import subprocess
import sys
import tempfile
import time
import wave

RATE = 44100
FRAME_BYTES = 4  # 16 bits, two channels
BUFFER_FRAMES = 1024  # the game's device buffer
# Quieter than this (about -60 dBFS) counts as silence: the mixer's own
# silence is exact zeros, a tune's first note is far louder.
THRESHOLD = 32
POLL_S = 0.001


def first_loud_frame(data):
    """Index of the first frame with a sample at or above the threshold, or None."""
    samples = memoryview(data)[: len(data) // 2 * 2].cast("h")
    for i, s in enumerate(samples):
        if s >= THRESHOLD or s <= -THRESHOLD:
            return i // 2
    return None


def tunes(folder):
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(0)
    in_open = 0x20
    if fd < 0 or libc.inotify_add_watch(fd, os.fsencode(folder), in_open) < 0:
        print(f"inotify on {folder}: {os.strerror(ctypes.get_errno())}", file=sys.stderr)
        return 1
    while True:
        buf = os.read(fd, 4096)
        now = time.time()
        at = 0
        while at + 16 <= len(buf):
            _, _, _, length = struct.unpack_from("iIII", buf, at)
            name = buf[at + 16 : at + 16 + length].rstrip(b"\0").decode(errors="replace")
            at += 16 + length
            if name:
                print(f"{now:.6f} {name}", flush=True)


class Keyboard:
    """Enter through the X server's test extension, timed to the moment the
    server has handed the press on: a program such as xdotool takes tens of
    milliseconds to start and connect, somewhere in which it presses."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise OSError(f"cannot open the X display {os.environ.get('DISPLAY', '')!r}")
        self.enter = self.x11.XKeysymToKeycode(self.display, 0xFF0D)  # XK_Return

    def press_enter(self):
        """Presses and releases Enter; returns when the press went out."""
        self.xtst.XTestFakeKeyEvent(self.display, self.enter, 1, 0)
        self.x11.XSync(self.display, 0)
        pressed = time.time()
        self.xtst.XTestFakeKeyEvent(self.display, self.enter, 0, 0)
        self.x11.XSync(self.display, 0)
        return pressed

    def close(self):
        self.x11.XCloseDisplay(self.display)


def gap(path, timeout_s):
    keyboard = Keyboard()
    # A device that is not open yet writes its file from the start.
    offset = os.path.getsize(path) if os.path.exists(path) else 0
    offset -= offset % FRAME_BYTES
    pressed = keyboard.press_enter()
    keyboard.close()
    until = time.monotonic() + timeout_s
    while time.monotonic() < until:
        try:
            with open(path, "rb") as f:
                f.seek(offset)
                chunk = f.read()
        except FileNotFoundError:
            chunk = b""
        seen = time.time()
        usable = len(chunk) - len(chunk) % FRAME_BYTES
        if usable == 0:
            time.sleep(POLL_S)
            continue
        chunk = chunk[:usable]
        offset += usable
        frame = first_loud_frame(chunk)
        if frame is None:
            continue
        # A poll that came late finds several buffers: the last one
        # reached the file by `seen`, each earlier one a period before.
        buffers = -(-(usable // FRAME_BYTES) // BUFFER_FRAMES)
        written = seen - (buffers - 1 - frame // BUFFER_FRAMES) * BUFFER_FRAMES / RATE
        print(f"{(written + frame % BUFFER_FRAMES / RATE - pressed) * 1000:.0f}", flush=True)
        return 0
    print(f"no sound in {path} within {timeout_s:.0f} s of Enter", file=sys.stderr)
    return 1


def quiet(path, seconds, timeout_s=30.0):
    """Returns once nothing but silence, or nothing at all, has been written
    for `seconds`: a tune's fade and the mixer's last buffers are past."""
    offset = os.path.getsize(path) if os.path.exists(path) else 0
    offset -= offset % FRAME_BYTES
    since = start = time.monotonic()
    while time.monotonic() - since < seconds:
        if time.monotonic() - start > timeout_s:
            print(f"{path} did not go quiet within {timeout_s:.0f} s", file=sys.stderr)
            return 1
        time.sleep(0.05)
        if not os.path.exists(path):
            continue
        with open(path, "rb") as f:
            f.seek(offset)
            chunk = f.read()
        chunk = chunk[: len(chunk) - len(chunk) % FRAME_BYTES]
        offset += len(chunk)
        if first_loud_frame(chunk) is not None:
            since = time.monotonic()
    return 0


def cpu_of(args, runs=2):
    """The processor time of a command, the least of `runs` runs: other work
    on the machine only ever adds to it."""
    least = None
    for _ in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime + after.ru_stime) - (before.ru_utime + before.ru_stime)
        least = cpu if least is None else min(least, cpu)
    return least


def render(soundfont, tunes_to_render):
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out.wav")
        fluidsynth = ["fluidsynth", "-F", out, "-r", str(RATE), "-ni"]
        # Without a tune fluidsynth loads the soundfont, then gives up.
        print(f"load {cpu_of(fluidsynth + [soundfont]):.3f}", flush=True)
        for midi in tunes_to_render:
            # Without reverb and chorus as well: a synthesiser may leave them off.
            dry = cpu_of(fluidsynth + ["-R", "0", "-C", "0", soundfont, midi])
            cpu = cpu_of(fluidsynth + [soundfont, midi])
            with wave.open(out) as w:
                frames = w.getnframes()
                first = first_loud_frame(w.readframes(frames))
            lead_in = (first if first is not None else 0) * 1000 / RATE
            print(f"{os.path.basename(midi)} {cpu:.3f} {frames / RATE:.3f} {lead_in:.1f} {dry:.3f}", flush=True)
    return 0


def main():
    args = sys.argv[1:]
    if len(args) == 2 and args[0] == "tunes":
        return tunes(args[1])
    if len(args) in (2, 3) and args[0] == "gap":
        return gap(args[1], float(args[2]) if len(args) == 3 else 30.0)
    if len(args) == 3 and args[0] == "quiet":
        return quiet(args[1], float(args[2]))
    if len(args) >= 3 and args[0] == "render":
        return render(args[1], args[2:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(130)
