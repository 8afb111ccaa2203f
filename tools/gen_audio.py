#!/usr/bin/python3
"""Makes the game's sound effects, voice lines and fanfares (data/Tramberla/Audio).

Effects are synthesised here with numpy from fixed seeds; words come from
espeak-ng's Italian voice; fanfares and jingles are small MIDI scores rendered
through fluidsynth with the FluidR3 General MIDI bank. All three are
deterministic, so a rerun writes the same bytes.
"""
import io
import os
import subprocess
import sys
import tempfile
import wave

import mido
import numpy as np

SR = 22050
PEAK = 10 ** (-1 / 20)  # -1 dBFS
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"

# Upper bounds the game's timing relies on: a turn or a word must not still be
# sounding when the next one starts; fanfares must end before the next screen.
EFFECT_MAX = 0.98
JINGLE_MAX = 4.9


# --- basics ----------------------------------------------------------------

def t_axis(dur):
    return np.arange(int(round(dur * SR))) / SR


def place(buf, x, at):
    i = int(round(at * SR))
    need = i + len(x)
    if need > len(buf):
        buf = np.concatenate([buf, np.zeros(need - len(buf))])
    buf[i:need] += x
    return buf


def biquad(x, kind, f0, q=0.707):
    """RBJ cookbook biquad; a plain loop is fast enough for sub-second sounds."""
    w0 = 2 * np.pi * f0 / SR
    alpha = np.sin(w0) / (2 * q)
    c = np.cos(w0)
    if kind == "lp":
        b = [(1 - c) / 2, 1 - c, (1 - c) / 2]
    elif kind == "hp":
        b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
    else:  # band-pass, 0 dB peak
        b = [alpha, 0.0, -alpha]
    a = [1 + alpha, -2 * c, 1 - alpha]
    b0, b1, b2 = (v / a[0] for v in b)
    a1, a2 = a[1] / a[0], a[2] / a[0]
    y = np.zeros(len(x))
    x1 = x2 = y1 = y2 = 0.0
    for n, xn in enumerate(x.tolist()):
        yn = b0 * xn + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        y[n] = yn
        x2, x1, y2, y1 = x1, xn, y1, yn
    return y


def sweep_bandpass(x, f_start, f_end, q):
    """Band-pass whose centre glides, for whooshes."""
    y = np.zeros(len(x))
    x1 = x2 = y1 = y2 = 0.0
    n_total = len(x)
    for n, xn in enumerate(x.tolist()):
        if n % 32 == 0:
            f0 = f_start * (f_end / f_start) ** (n / n_total)
            w0 = 2 * np.pi * f0 / SR
            alpha = np.sin(w0) / (2 * q)
            c = np.cos(w0)
            a0 = 1 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2 * c / a0, (1 - alpha) / a0
        yn = b0 * xn + b2 * x2 - a1 * y1 - a2 * y2
        y[n] = yn
        x2, x1, y2, y1 = x1, xn, y1, yn
    return y


def bell(freq, dur, decay=4.0, partials=((1, 1.0), (2.0, 0.45), (3.01, 0.18), (4.18, 0.12))):
    t = t_axis(dur)
    x = np.zeros(len(t))
    for ratio, amp in partials:
        x += amp * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t * decay * (0.7 + 0.3 * ratio))
    # Ramp in and out so a truncated ring never ends in a click.
    env = np.minimum(1, t / 0.002) * np.clip((dur - t) / 0.04, 0, 1)
    return x * env


def tone(freq, dur, kind="soft", attack=0.01, release=0.08, vibrato=0.0):
    t = t_axis(dur)
    phase = 2 * np.pi * freq * t
    if vibrato:
        phase += vibrato * np.sin(2 * np.pi * 5.5 * t)
    if kind == "reed":
        x = np.sin(phase) + 0.5 * np.sin(2 * phase) + 0.3 * np.sin(3 * phase) + 0.15 * np.sin(4 * phase)
    else:
        x = np.sin(phase) + 0.2 * np.sin(2 * phase)
    env = np.minimum(1, t / attack) * np.minimum(1, (dur - t) / release).clip(0, 1)
    return x * env


def finish(x, fade_in=0.003, fade_out=0.02, limit=None):
    """Trim, fade both ends to silence and peak-normalise to -1 dBFS."""
    x = np.asarray(x, dtype=np.float64)
    x = x - np.mean(x)
    if limit is not None and len(x) > int(limit * SR):
        x = x[: int(limit * SR)]
        fade_out = max(fade_out, 0.15)
    n_in = max(1, int(fade_in * SR))
    n_out = max(1, int(fade_out * SR))
    x[:n_in] *= np.linspace(0, 1, n_in)
    x[-n_out:] *= np.linspace(1, 0, n_out) ** 2
    x[0] = x[-1] = 0.0
    return x * (PEAK / np.max(np.abs(x)))


def write_wav(path, x):
    pcm = np.round(x * 32767).clip(-32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def read_wav_bytes(data):
    with wave.open(io.BytesIO(data)) as w:
        ch, rate, n = w.getnchannels(), w.getframerate(), w.getnframes()
        raw = np.frombuffer(w.readframes(n), dtype="<i2").astype(np.float64) / 32768
    if ch > 1:
        raw = raw.reshape(-1, ch).mean(axis=1)
    assert rate == SR, rate
    return raw


def trim_silence(x, thresh=0.02, pad=0.01):
    idx = np.nonzero(np.abs(x) > thresh * np.max(np.abs(x)))[0]
    a = max(0, idx[0] - int(pad * SR))
    b = min(len(x), idx[-1] + int(pad * SR))
    return x[a:b]


# --- voices ----------------------------------------------------------------

def speak(text, pitch=60, speed=175, voice="it"):
    data = subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "--stdout", text],
                          check=True, stdout=subprocess.PIPE).stdout
    return trim_silence(read_wav_bytes(data))


def spoken_with(text, extra, pitch, speed, extra_at="end"):
    """A word plus a small musical garnish, sped up until it fits the effect limit."""
    while True:
        v = speak(text, pitch, speed)
        v = v / np.max(np.abs(v))
        g = extra()
        if extra_at == "start":
            buf = place(np.zeros(1), 0.55 * g, 0.0)
            buf = place(buf, v, 0.06)
        else:
            # The garnish follows the word, or slips under its last syllable
            # when the phrase is long; only if it would cover most of the word
            # is the voice sped up instead.
            word = len(v) / SR
            at = max(0.0, min(word - 0.12, EFFECT_MAX - 0.03 - len(g) / SR))
            buf = place(np.zeros(1), v, 0.0)
            buf = place(buf, 0.5 * g, at)
            if at < 0.6 * word and speed < 260:
                speed += 10
                continue
        if len(buf) / SR <= EFFECT_MAX - 0.02 or speed >= 260:
            return buf
        speed += 10


def chime_up():
    x = place(np.zeros(1), bell(1318.5, 0.32, decay=9), 0.0)
    return place(x, bell(1760.0, 0.34, decay=9), 0.08)


def chime_down():
    x = place(np.zeros(1), tone(233.1, 0.16, "reed", release=0.05, vibrato=0.8), 0.0)
    return place(x, tone(220.0, 0.28, "reed", release=0.15, vibrato=1.5), 0.15)


def ping():
    return bell(1568.0, 0.3, decay=10)


def chime_goodbye():
    x = place(np.zeros(1), bell(1568.0, 0.3, decay=9), 0.0)
    return place(x, bell(1046.5, 0.35, decay=8), 0.11)


APPROVALS = ["Sì!", "Bene!", "Brava!", "Ottimo!", "Esatto!", "Perfetto!", "Bravissima!", "Evviva!",
             "Giusto!", "Benissimo!", "Splendido!", "Eccellente!"]
REGRETS = ["No!", "Peccato!", "Ahi!", "Mannaggia!", "Uffa!", "Sbagliato!", "Niente da fare!"]


# --- effects ---------------------------------------------------------------

def card_turn(seed, centre, length, body):
    rng = np.random.RandomState(seed)
    n = rng.uniform(-1, 1, int(length * SR))
    t = np.arange(len(n)) / SR
    swish = biquad(n, "bp", centre, q=1.2) * np.exp(-t / (length * 0.3)) * np.minimum(1, t / 0.004)
    snap_n = rng.uniform(-1, 1, int(0.006 * SR))
    snap = biquad(snap_n, "hp", 2500) * np.linspace(1, 0, len(snap_n))
    thock = np.sin(2 * np.pi * body * t) * np.exp(-t / 0.02) * 0.35
    x = np.zeros(1)
    x = place(x, 1.6 * swish / np.max(np.abs(swish)), 0.0)
    x = place(x, snap / np.max(np.abs(snap)), length * 0.55)
    x = place(x, thock, length * 0.55)
    return finish(np.concatenate([x, np.zeros(int(0.03 * SR))]), fade_out=0.02)


def cash_register():
    rng = np.random.RandomState(21)
    x = np.zeros(1)
    for at, f in ((0.0, 2800), (0.055, 3600)):
        n = rng.uniform(-1, 1, int(0.04 * SR))
        c = biquad(n, "bp", f, q=2.0) * np.exp(-np.arange(len(n)) / SR / 0.01)
        x = place(x, 0.6 * c / np.max(np.abs(c)), at)
    ring = bell(2093.0, 0.8, decay=4.5) + 0.8 * bell(2637.0, 0.8, decay=4.8)
    x = place(x, 0.55 * ring / np.max(np.abs(ring)), 0.12)
    return finish(x[: int(0.95 * SR)], fade_out=0.08)


def whoosh():
    rng = np.random.RandomState(22)
    dur = 0.62
    n = rng.normal(0, 1, int(dur * SR))
    t = np.arange(len(n)) / SR
    w = sweep_bandpass(n, 350, 3200, q=1.8) * np.sin(np.pi * t / dur) ** 1.5
    x = place(np.zeros(1), w / np.max(np.abs(w)), 0.0)
    sparkle = bell(2349.3, 0.3, decay=10) + bell(3136.0, 0.3, decay=11)
    x = place(x, 0.35 * sparkle / np.max(np.abs(sparkle)), 0.5)
    return finish(x, fade_out=0.05)


def refused_tick():
    x = np.zeros(1)
    for at in (0.0, 0.085):
        t = t_axis(0.05)
        wb = (np.sin(2 * np.pi * 820 * t) + 0.4 * np.sin(2 * np.pi * 1900 * t)) * np.exp(-t / 0.009)
        x = place(x, wb, at)
    return finish(np.concatenate([x, np.zeros(int(0.02 * SR))]))


def soft_click():
    rng = np.random.RandomState(23)
    n = rng.uniform(-1, 1, int(0.03 * SR))
    t = np.arange(len(n)) / SR
    c = biquad(n, "bp", 1500, q=1.5) * np.exp(-t / 0.004)
    c += 0.6 * np.sin(2 * np.pi * 1200 * t) * np.exp(-t / 0.006)
    c = biquad(c, "lp", 3000)
    return finish(np.concatenate([c, np.zeros(int(0.02 * SR))]), fade_in=0.001, fade_out=0.01)


# --- MIDI-rendered fanfares ------------------------------------------------

def render_score(parts, bpm, tail=1.2):
    """parts: list of (channel, program, [(beat, beats, note or chord, velocity)])."""
    tpb = 480
    mid = mido.MidiFile(type=0, ticks_per_beat=tpb)
    tr = mido.MidiTrack()
    mid.tracks.append(tr)
    tr.append(mido.MetaMessage("set_tempo", tempo=int(60_000_000 / bpm), time=0))
    events = []
    end = 0
    for ch, prog, notes in parts:
        events.append((0, 0, mido.Message("program_change", channel=ch, program=prog)))
        events.append((0, 0, mido.Message("control_change", channel=ch, control=91, value=40)))
        for beat, beats, pitch, vel in notes:
            for p in (pitch if isinstance(pitch, (list, tuple)) else [pitch]):
                on = int(round(beat * tpb))
                off = int(round((beat + beats) * tpb))
                events.append((on, 2, mido.Message("note_on", channel=ch, note=p, velocity=vel)))
                events.append((off, 1, mido.Message("note_off", channel=ch, note=p, velocity=0)))
                end = max(end, off)
    # A silent controller after the last note lets the reverb ring out.
    events.append((end + int(tail * bpm / 60 * tpb), 3, mido.Message("control_change", channel=15, control=7, value=0)))
    events.sort(key=lambda e: (e[0], e[1]))
    now = 0
    for at, _, msg in events:
        tr.append(msg.copy(time=at - now))
        now = at
    with tempfile.TemporaryDirectory() as tmp:
        mp = os.path.join(tmp, "s.mid")
        wp = os.path.join(tmp, "s.wav")
        mid.save(mp)
        subprocess.run(["fluidsynth", "-ni", "-q", "-F", wp, "-r", str(SR), "-g", "0.5",
                        SOUNDFONT, mp], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(wp, "rb") as f:
            data = f.read()
    return trim_silence(read_wav_bytes(data), thresh=0.002, pad=0.0)


TRUMPET, BRASS, TIMPANI, STRINGS, HORN, CLARINET, GLOCK, ACCORDION, GUITAR, PIZZ, FLUTE, OBOE = \
    56, 61, 47, 48, 60, 71, 9, 21, 24, 45, 73, 68


def fanfare(n):
    if n == 1:  # triumphant: C major, dotted call, big chord and timpani roll
        mel = [(0, 0.5, 67, 110), (0.5, 0.25, 67, 100), (0.75, 0.25, 67, 100), (1, 0.5, 72, 115),
               (1.5, 0.5, 76, 115), (2, 0.75, 79, 120), (2.75, 0.25, 76, 105), (3, 3.0, 84, 127)]
        harm = [(0, 1, [55, 60], 90), (1, 1, [60, 64], 95), (2, 1, [59, 62, 67], 95), (3, 3.0, [60, 64, 67, 72], 110)]
        bass = [(0, 1, 48, 100), (1, 1, 48, 100), (2, 1, 43, 100), (3, 3.0, 36, 110)]
        roll = [(3 + k * 0.125, 0.125, 36 if k % 2 else 43, 70 + k * 3) for k in range(16)]
        return render_score([(0, TRUMPET, mel), (1, BRASS, harm), (2, STRINGS, bass), (3, TIMPANI, roll)], 116)
    if n == 2:  # bright: G major, cheerful and shorter
        mel = [(0, 0.5, 74, 105), (0.5, 0.5, 79, 105), (1, 0.5, 83, 110), (1.5, 0.5, 81, 100),
               (2, 0.5, 79, 105), (2.5, 0.5, 83, 105), (3, 2.5, 86, 115)]
        harm = [(0, 1, [67, 71], 85), (1, 1, [66, 72], 85), (2, 1, [67, 71], 85), (3, 2.5, [67, 71, 74], 95)]
        bass = [(0, 1, 43, 90), (1, 1, 50, 90), (2, 1, 43, 90), (3, 2.5, 43, 100)]
        return render_score([(0, TRUMPET, mel), (1, HORN, harm), (2, STRINGS, bass)], 132)
    if n == 3:  # gentle: F major, horns and strings
        mel = [(0, 1, 72, 90), (1, 0.5, 69, 85), (1.5, 0.5, 72, 85), (2, 1, 77, 95), (3, 0.5, 76, 85),
               (3.5, 0.5, 74, 85), (4, 2.5, 77, 95)]
        harm = [(0, 2, [57, 60, 65], 70), (2, 1, [58, 62, 65], 70), (3, 1, [58, 60, 64], 70), (4, 2.5, [57, 60, 65], 80)]
        bass = [(0, 2, 41, 80), (2, 1, 46, 80), (3, 1, 48, 80), (4, 2.5, 41, 85)]
        return render_score([(0, HORN, mel), (1, STRINGS, harm), (2, STRINGS, bass)], 120)
    # consoling: A minor sigh that turns to a soft major chord
    mel = [(0, 1, 76, 80), (1, 1, 74, 75), (2, 1, 72, 75), (3, 0.5, 71, 70), (3.5, 0.5, 72, 70), (4, 2.5, 73, 80)]
    harm = [(0, 1, [57, 60, 64], 60), (1, 1, [53, 57, 62], 60), (2, 1, [52, 55, 60], 60),
            (3, 1, [52, 56, 59], 60), (4, 2.5, [57, 61, 64], 65)]
    bass = [(0, 1, 45, 70), (1, 1, 41, 70), (2, 1, 48, 70), (3, 1, 40, 70), (4, 2.5, 45, 75)]
    return render_score([(0, CLARINET, mel), (1, STRINGS, harm), (2, STRINGS, bass)], 108, tail=0.9)


def welcome_jingle():
    """Pomvel: a little tarantella phrase on accordion with a guitar strum."""
    mel = [(0, 0.5, 76, 100), (0.5, 0.5, 77, 95), (1, 0.5, 79, 100), (1.5, 1, 84, 110), (2.5, 0.5, 79, 95),
           (3, 0.5, 81, 100), (3.5, 0.5, 79, 95), (4, 0.5, 77, 95), (4.5, 0.5, 74, 95), (5, 0.5, 71, 95),
           (5.5, 0.5, 74, 95), (6, 1.5, 72, 110)]
    ch = [(0, 1.5, [60, 64, 67], 70), (1.5, 1.5, [60, 64, 67], 70), (3, 1.5, [60, 65, 69], 70),
          (4.5, 1.5, [59, 62, 67], 70), (6, 1.5, [60, 64, 67], 80)]
    bass = [(0, 0.5, 48, 90), (1.5, 0.5, 43, 85), (3, 0.5, 41, 90), (4.5, 0.5, 43, 90), (6, 1.5, 36, 95)]
    return render_score([(0, ACCORDION, mel), (1, GUITAR, ch), (2, PIZZ, bass)], 200, tail=0.9)


def start_sound():
    """Liv: a rising glockenspiel arpeggio over a string chord."""
    notes = [(k * 0.25, 0.5, p, 95) for k, p in enumerate((72, 76, 79, 84, 88))]
    notes.append((1.25, 2.0, 91, 105))
    pad = [(0, 3.0, [60, 64, 67], 60)]
    return render_score([(0, GLOCK, notes), (1, STRINGS, pad)], 150, tail=0.6)


def main(root):
    out = os.path.join(root, "data", "Tramberla", "Audio")
    os.makedirs(out, exist_ok=True)

    def save(name, x, limit):
        x = finish(x, fade_out=0.04, limit=limit) if limit == JINGLE_MAX else x
        assert len(x) / SR <= limit, (name, len(x) / SR)
        write_wav(os.path.join(out, name), x)

    for k, (c, ln, body) in enumerate(((3200, 0.075, 190), (2600, 0.09, 170), (3800, 0.065, 210), (2900, 0.1, 160)), 1):
        save("CARTA%d.Wav" % k, card_turn(100 + k, c, ln, body), EFFECT_MAX)
    save("VIA1.Wav", cash_register(), EFFECT_MAX)
    save("VIA2.Wav", whoosh(), EFFECT_MAX)
    save("Tic.Wav", refused_tick(), EFFECT_MAX)
    save("Click.Wav", soft_click(), EFFECT_MAX)
    for k, word in enumerate(APPROVALS, 1):
        x = spoken_with(word, chime_up, pitch=62 + (k % 4) * 4, speed=175)
        save("SI%02d.Wav" % k, finish(x, fade_out=0.03), EFFECT_MAX)
    for k, word in enumerate(REGRETS, 1):
        x = spoken_with(word, chime_down, pitch=45 + (k % 3) * 4, speed=170)
        save("NO%d.wav" % k, finish(x, fade_out=0.03), EFFECT_MAX)
    save("Gioca1.Wav", finish(spoken_with("Gioca!", ping, 65, 175, extra_at="start"), fade_out=0.03), EFFECT_MAX)
    save("Gioca2.Wav", finish(spoken_with("Tocca a te!", ping, 65, 180, extra_at="start"), fade_out=0.03), EFFECT_MAX)
    save("CiaoCiao.wav", finish(spoken_with("Ciao ciao!", chime_goodbye, 66, 170), fade_out=0.03), EFFECT_MAX)
    for k in range(1, 5):
        save("Class%d.Wav" % k, fanfare(k), JINGLE_MAX)
    save("Pomvel.Wav", welcome_jingle(), JINGLE_MAX)
    save("Liv.wav", start_sound(), JINGLE_MAX)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
