#!/usr/bin/python3
"""Checks the game's data tree and built-in images.

Usage: check_data.py DATA_DIR [BUILTIN_DIR]
BUILTIN_DIR defaults to DATA_DIR/../assets/builtin.

Only the standard library is used, so CI can run it anywhere. Every file the
game opens by name must exist with that exact letter case (the game runs on
case-sensitive file systems too), pictures must be baseline JPEGs of the size
the layout expects, sounds plain 16-bit PCM that start and end quietly, tunes
must last their playing time (the game chains them by the clock, with the
seconds in src/audio/tune_lengths.h), and the two text files must hold exactly
the bytes tools/gen_text.py writes, which the game's parser expects.
"""
import os
import re
import struct
import sys
import wave

from gen_text import CLASSIFICA, IMPOSTAZIONI

CARD_SIZE = (375, 588)
BUILTIN_JPEGS = {
    "splash.jpg": (1166, 874),
    "corner_left.jpg": (1587, 2348),
    "corner_right.jpg": (1587, 2348),
    "red_back.jpg": (350, 569),
    "portrait.jpg": (860, 860),
}
ICON = ("icon.png", (64, 64))

EFFECT_MAX = 1.0
JINGLE_MAX = 5.0
SOUNDS = (
    [("VIA1.Wav", EFFECT_MAX), ("VIA2.Wav", EFFECT_MAX), ("Tic.Wav", EFFECT_MAX), ("Click.Wav", EFFECT_MAX),
     ("Gioca1.Wav", EFFECT_MAX), ("Gioca2.Wav", EFFECT_MAX), ("CiaoCiao.wav", EFFECT_MAX),
     ("Pomvel.Wav", JINGLE_MAX), ("Liv.wav", JINGLE_MAX)]
    + [("SI%02d.Wav" % k, EFFECT_MAX) for k in range(1, 13)]
    + [("CARTA%d.Wav" % k, EFFECT_MAX) for k in range(1, 5)]
    + [("Class%d.Wav" % k, JINGLE_MAX) for k in range(1, 5)]
    + [("NO%d.wav" % k, EFFECT_MAX) for k in range(1, 8)]
)
# The game counts each tune down by this table, so the tools take the numbers
# from the game's own source instead of keeping a copy.
TUNE_LENGTHS_H = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                              "src", "audio", "tune_lengths.h")
TUNES = 17
# What tools/gen_text.py writes is what the tree must ship.
TEXTS = {"Classifica.txt": CLASSIFICA, "Impostazioni.txt": IMPOSTAZIONI}
MAX_TOTAL = 15 * 1024 * 1024


class Bad(Exception):
    pass


# --- JPEG / PNG ------------------------------------------------------------

def jpeg_info(data):
    """(width, height, baseline) from the frame header; raises Bad on a broken stream."""
    if data[:2] != b"\xff\xd8":
        raise Bad("not a JPEG (no SOI marker)")
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            raise Bad("corrupt marker stream at byte %d" % i)
        marker = data[i + 1]
        if marker == 0xFF:  # fill byte
            i += 1
            continue
        if marker in (0xD8, 0x01) or 0xD0 <= marker <= 0xD7:
            i += 2
            continue
        seg_len = struct.unpack(">H", data[i + 2:i + 4])[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            height, width = struct.unpack(">HH", data[i + 5:i + 9])
            return width, height, marker == 0xC0
        if marker == 0xDA:
            break
        i += 2 + seg_len
    raise Bad("no frame header (SOF) before the scan")


def png_info(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise Bad("not a PNG")
    width, height, depth, colour = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, colour


def check_jpeg(path, size):
    with open(path, "rb") as f:
        w, h, baseline = jpeg_info(f.read())
    if not baseline:
        raise Bad("not a baseline JPEG (progressive or extended frame)")
    if (w, h) != size:
        raise Bad("is %dx%d, expected %dx%d" % (w, h, size[0], size[1]))


# --- WAV -------------------------------------------------------------------

def check_wav(path, limit):
    try:
        with wave.open(path, "rb") as w:
            ch, width, rate, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
            frames = w.readframes(n)
    except (wave.Error, EOFError) as e:
        raise Bad("does not decode as PCM WAV: %s" % e)
    if width != 2:
        raise Bad("is %d-bit, expected 16-bit PCM" % (8 * width))
    if rate not in (22050, 44100):
        raise Bad("sample rate %d, expected 22050 or 44100" % rate)
    if n == 0:
        raise Bad("has no samples")
    dur = n / rate
    if dur >= limit:
        raise Bad("lasts %.2f s, limit %.1f s" % (dur, limit))
    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
    peak = max(abs(s) for s in samples)
    if peak < 3277:  # -20 dBFS: the sounds are normalised close to full scale
        raise Bad("is silent or nearly so (peak %d)" % peak)
    edge = 328  # 1% of full scale: anything louder clicks when playback starts or stops
    if max(abs(s) for s in samples[:ch]) > edge or max(abs(s) for s in samples[-ch:]) > edge:
        raise Bad("starts or ends abruptly (no fade), which clicks")


# --- MIDI ------------------------------------------------------------------

def read_vlq(data, i):
    value = 0
    for _ in range(4):
        b = data[i]
        i += 1
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            return value, i
    raise Bad("variable-length quantity longer than 4 bytes")


def midi_length(data):
    """Playing time in seconds: the latest end of track, through the tempo map."""
    if data[:4] != b"MThd":
        raise Bad("no MThd header")
    hlen, fmt, ntrks, division = struct.unpack(">IHHH", data[4:14])
    if fmt not in (0, 1):
        raise Bad("MIDI format %d, expected 0 or 1" % fmt)
    if division & 0x8000:
        raise Bad("SMPTE time division not supported")
    i = 8 + hlen
    tempos = []  # (tick, microseconds per quarter)
    ends = []
    for t in range(ntrks):
        if data[i:i + 4] != b"MTrk":
            raise Bad("track %d: no MTrk chunk" % t)
        tlen = struct.unpack(">I", data[i + 4:i + 8])[0]
        j, stop = i + 8, i + 8 + tlen
        if stop > len(data):
            raise Bad("track %d runs past the end of the file" % t)
        tick, status, ended = 0, None, False
        while j < stop:
            delta, j = read_vlq(data, j)
            tick += delta
            b = data[j]
            if b == 0xFF:
                mtype = data[j + 1]
                mlen, j = read_vlq(data, j + 2)
                if mtype == 0x51:
                    if mlen != 3:
                        raise Bad("track %d: bad tempo event" % t)
                    tempos.append((tick, int.from_bytes(data[j:j + 3], "big")))
                if mtype == 0x2F:
                    ended = True
                j += mlen
                status = None
            elif b in (0xF0, 0xF7):
                slen, j = read_vlq(data, j + 1)
                j += slen
                status = None
            else:
                if b & 0x80:
                    status = b
                    j += 1
                elif status is None:
                    raise Bad("track %d: data byte without running status" % t)
                kind = status & 0xF0
                j += 1 if kind in (0xC0, 0xD0) else 2
        if not ended:
            raise Bad("track %d has no end-of-track event" % t)
        ends.append(tick)
        i = stop
    end = max(ends)
    tempos.sort()
    seconds, last_tick, us = 0.0, 0, 500000
    for tick, new_us in tempos:
        if tick > end:
            break
        seconds += (tick - last_tick) * us / 1e6 / division
        last_tick, us = tick, new_us
    return seconds + (end - last_tick) * us / 1e6 / division


def tune_seconds(header=TUNE_LENGTHS_H):
    """Playing times of tunes 1..17 in seconds, from the game's kTuneSeconds table.

    Strict on purpose: anything but plain numbers between the braces (a
    comment, a constant) or another count is an error rather than a guess.
    """
    with open(header, encoding="utf-8") as f:
        found = re.search(r"\bkTuneSeconds\s*=\s*\{([^}]*)\}", f.read())
    if not found:
        raise Bad("%s: no kTuneSeconds = {...} table" % header)
    items = [v.strip() for v in found.group(1).split(",")]
    if items and items[-1] == "":
        items.pop()
    if not all(re.fullmatch(r"\d+", v) for v in items) or len(items) != TUNES:
        raise Bad("%s: kTuneSeconds is not %d whole numbers of seconds" % (header, TUNES))
    return [int(v) for v in items]


# --- the tree --------------------------------------------------------------

def exact(folder, name):
    """Path of `name` in `folder` only if a file of exactly that case is there."""
    if not os.path.isdir(folder):
        raise Bad("folder missing")
    if name not in os.listdir(folder):
        raise Bad("missing (names are case-sensitive)")
    return os.path.join(folder, name)


def checks(data_dir, builtin_dir, playing_times):
    game = os.path.join(data_dir, "Tramberla")
    cards = os.path.join(game, "Carte")
    for k in range(1, 41):
        name = "%02d.jpg" % k
        yield os.path.join(cards, name), lambda n=name: check_jpeg(exact(cards, n), CARD_SIZE)
    for name in ("Dorso Rosso.jpg", "Dorso Blu.jpg"):
        yield os.path.join(cards, name), lambda n=name: check_jpeg(exact(cards, n), CARD_SIZE)
    audio = os.path.join(game, "Audio")
    for name, limit in SOUNDS:
        yield os.path.join(audio, name), lambda n=name, l=limit: check_wav(exact(audio, n), l)
    music = os.path.join(game, "Musiche")
    for k, target in enumerate(playing_times, start=1):
        name = "%02d.mid" % k

        def tune(n=name, want=target):
            with open(exact(music, n), "rb") as f:
                try:
                    got = midi_length(f.read())
                except IndexError:
                    raise Bad("truncated MIDI data")
            if abs(got - want) > 1.0:
                raise Bad("plays %.2f s, expected %d s (within 1 s)" % (got, want))
        yield os.path.join(music, name), tune
    dati = os.path.join(game, "Dati")
    for name, want in TEXTS.items():
        def text(n=name, w=want):
            with open(exact(dati, n), "rb") as f:
                if f.read() != w:
                    raise Bad("content differs from the expected bytes")
        yield os.path.join(dati, name), text
    yield os.path.join(data_dir, "CREDITS"), lambda: exact(data_dir, "CREDITS")
    for name, size in BUILTIN_JPEGS.items():
        yield os.path.join(builtin_dir, name), lambda n=name, s=size: check_jpeg(exact(builtin_dir, n), s)

    def icon():
        with open(exact(builtin_dir, ICON[0]), "rb") as f:
            w, h, depth, colour = png_info(f.read(32))
        if (w, h) != ICON[1] or colour != 6 or depth != 8:
            raise Bad("is %dx%d colour type %d depth %d, expected 64x64 RGBA (type 6, 8-bit)" % (w, h, colour, depth))
    yield os.path.join(builtin_dir, ICON[0]), icon

    def total():
        size = 0
        for top in (data_dir, builtin_dir):
            for base, _, files in os.walk(top):
                size += sum(os.path.getsize(os.path.join(base, f)) for f in files)
        if size >= MAX_TOTAL:
            raise Bad("data and built-in images take %.1f MB, limit 15 MB" % (size / 1e6))
    yield data_dir, total


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    data_dir = os.path.abspath(argv[1])
    builtin_dir = os.path.abspath(argv[2]) if len(argv) > 2 else os.path.join(
        os.path.dirname(data_dir), "assets", "builtin")
    try:
        playing_times = tune_seconds()
    except (Bad, OSError) as e:
        print("FAIL %s" % e, file=sys.stderr)
        return 1
    failures = 0
    count = 0
    for path, check in checks(data_dir, builtin_dir, playing_times):
        count += 1
        try:
            check()
        except (Bad, OSError) as e:
            failures += 1
            print("FAIL %s: %s" % (path, e), file=sys.stderr)
    print("%d passed, %d failed" % (count - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
