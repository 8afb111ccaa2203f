#!/usr/bin/python3
"""Writes the seventeen background tunes (data/Tramberla/Musiche/NN.mid).

Each tune is arranged here from themes written out as note data: a melody,
its chords, an accompaniment pattern that suits the dance (tarantella,
waltz, march...), a second voice in thirds on later passes, light percussion,
and a final cadence with a held chord. The tempo is solved so that the last
release lands exactly on the tune's playing time, which the game relies on to
chain tunes without gaps; the times are read from the game's own table in
src/audio/tune_lengths.h.
"""
import os
import sys

import mido

from check_data import tune_seconds

TPB = 480          # ticks per quarter note
UNIT = TPB // 2    # note lengths below are counted in eighth notes

# Programs (General MIDI, counted from 0).
HARPSICHORD, GLOCK = 6, 9
ACCORDION, NYLON, STEEL = 21, 24, 25
AC_BASS = 32
VIOLIN, CELLO, CONTRABASS, PIZZ, HARP, STRINGS = 40, 42, 43, 45, 46, 48
TRUMPET, TUBA, HORN, BRASS = 56, 58, 60, 61
OBOE, CLARINET, PICCOLO, FLUTE = 68, 71, 72, 73

# Steel guitar with fast repeated notes is the General MIDI stand-in for a mandolin.
MANDOLIN = STEEL
TREMOLO = {MANDOLIN}

NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(tok):
    pc = NOTE_PC[tok[0]]
    i = 1
    if tok[i:i + 1] == "#":
        pc += 1
        i += 1
    elif tok[i:i + 1] == "b":
        pc -= 1
        i += 1
    return 12 * (int(tok[i:]) + 1) + pc


def chord_tones(sym):
    """Pitch classes of a chord symbol such as C, Am, G7, Bb, F#m, Dm7."""
    root = NOTE_PC[sym[0]]
    rest = sym[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    if rest.startswith("m"):
        ivs = [0, 3, 7] + ([10] if rest == "m7" else [])
    elif rest == "7":
        ivs = [0, 4, 7, 10]
    elif rest == "dim":
        ivs = [0, 3, 6]
    else:
        ivs = [0, 4, 7]
    return root % 12, [(root + i) % 12 for i in ivs]


class Theme:
    def __init__(self, name, bar, rate, style, melody_progs, chord_prog, bass_prog, perc, sections, ending, hold):
        self.name = name
        self.bar = bar              # eighths per bar
        self.rate = rate            # eighths per minute at the intended tempo
        self.style = style
        self.melody_progs = melody_progs
        self.chord_prog = chord_prog
        self.bass_prog = bass_prog
        self.perc = perc
        self.sections = {k: self.parse(k, v) for k, v in sections.items()}
        self.ending = self.parse("end", ending)
        self.hold = hold            # trailing bars of the ending that sustain the last chord

    def parse(self, label, text):
        """'Chord: note/len note/len | Chord: ...' -> (notes, chords) in eighths."""
        notes, chords = [], []
        pos = 0.0
        bars = [b.strip() for b in text.split("|") if b.strip()]
        for b in bars:
            head, body = b.split(":", 1)
            syms = [s.strip() for s in head.split(",")]
            for k, s in enumerate(syms):
                chords.append((pos + k * self.bar / len(syms), self.bar / len(syms), s))
            for tok in body.split():
                p, d = tok.split("/")
                d = float(d)
                if p != "r":
                    notes.append((pos, d, pitch(p)))
                pos += d
        length = len(bars) * self.bar
        if abs(pos - length) > 1e-9 and not (label == "end" and pos > length - 1e-9):
            raise ValueError("%s %s: notes fill %s eighths, bars hold %s" % (self.name, label, pos, length))
        return notes, chords, max(length, pos)


# --- the themes ------------------------------------------------------------

THEMES = {}


def theme(*a, **k):
    t = Theme(*a, **k)
    THEMES[t.name] = t


# Original tarantella in A minor, turning to A major in its second strain.
theme("tarantella", 6, 390, "tarantella", [MANDOLIN, ACCORDION, VIOLIN], NYLON, AC_BASS, "tambourine", {
    "A": "Am: E5/1 A5/1 A5/1 A5/1 B5/1 C6/1 | Am: B5/1 A5/1 G#5/1 A5/3 | E7: B5/1 G#5/1 E5/1 B5/1 C6/1 D6/1 |"
         "Am: C6/1 B5/1 A5/1 E5/3 | Dm: F5/1 A5/1 D6/1 D6/1 C6/1 B5/1 | Am: C6/1 A5/1 E5/1 A5/1 B5/1 C6/1 |"
         "E7: B5/1 G#5/1 E5/1 B5/1 A5/1 G#5/1 | Am: A5/3 r/3",
    "B": "A: C#6/1 B5/1 A5/1 E6/3 | E7: D6/1 C#6/1 B5/1 E6/3 | E7: B5/1 D6/1 E6/1 G#5/1 B5/1 D6/1 |"
         "A: C#6/1 B5/1 A5/1 C#6/3 | D: D6/1 F#6/1 D6/1 A5/1 D6/1 F#6/1 | A: E6/1 C#6/1 A5/1 E6/3 |"
         "E7: D6/1 B5/1 G#5/1 B5/1 A5/1 G#5/1 | A: A5/3 r/3",
}, "E7: B5/1 G#5/1 E5/1 B5/1 D6/1 G#5/1 | Am: A5/1 C6/1 E6/1 A6/3 | Am: A6/6 | Am: r/6", 2)

# Original waltz in F.
theme("valzer", 6, 320, "waltz", [ACCORDION, VIOLIN, FLUTE], PIZZ, AC_BASS, "triangle", {
    "A": "F: C5/2 F5/2 A5/2 | F: C6/4 A5/2 | C7: G5/2 A5/2 Bb5/2 | C7: G5/6 |"
         "C7: Bb4/2 E5/2 G5/2 | C7: Bb5/4 G5/2 | F: F5/2 G5/2 A5/2 | F: F5/6 |"
         "F: C5/2 F5/2 A5/2 | F: C6/4 A5/2 | Bb: D6/2 C6/2 Bb5/2 | F: A5/4 F5/2 |"
         "Gm: G5/2 Bb5/2 D6/2 | C7: C6/4 E5/2 | C7: G5/2 Bb5/2 E5/2 | F: F5/6",
    "B": "Bb: D6/4 C6/2 | Bb: Bb5/4 F5/2 | F: A5/4 G5/2 | F: F5/4 C5/2 |"
         "C7: E5/2 G5/2 Bb5/2 | C7: C6/4 Bb5/2 | F: A5/2 C6/2 A5/2 | F: F5/6 |"
         "D7: F#5/2 A5/2 C6/2 | Gm: Bb5/4 G5/2 | C7: E5/2 G5/2 Bb5/2 | F: A5/4 F5/2 |"
         "Bb: D5/2 F5/2 Bb5/2 | C7: C6/2 Bb5/2 G5/2 | C7: E5/4 G5/2 | F: F5/6",
}, "C7: G5/2 Bb5/2 E5/2 | F: F5/2 A5/2 C6/2 | F: F6/6 | F: r/6", 2)

# Original market march in B flat with a trio in E flat.
theme("marcia", 4, 232, "march", [TRUMPET, CLARINET, BRASS], HORN, TUBA, "snare", {
    "A": "Bb: F5/1 F5/1 Bb5/1 D6/1 | Bb: F6/3 D6/1 | F7: Eb6/1 C6/1 A5/1 F5/1 | Bb: D6/2 Bb5/2 |"
         "Bb: F5/1 F5/1 Bb5/1 D6/1 | Eb: G6/3 Eb6/1 | F7: D6/1 C6/1 Bb5/1 A5/1 | F: C6/4 |"
         "Bb: F5/1 F5/1 Bb5/1 D6/1 | Bb: F6/3 D6/1 | Eb: Eb6/1 G6/1 Eb6/1 C6/1 | Bb: D6/2 Bb5/2 |"
         "Gm: G5/1 Bb5/1 D6/1 G6/1 | Cm: Eb6/2 C6/2 | F7: Bb5/1 A5/1 C6/1 A5/1 | Bb: Bb5/2 r/2",
    "B": "Eb: G5/3 Ab5/1 | Eb: Bb5/2 G5/2 | Bb7: F5/3 G5/1 | Bb7: Ab5/4 |"
         "Bb7: Ab5/3 Bb5/1 | Bb7: C6/2 Ab5/2 | Eb: G5/2 Bb5/2 | Eb: Eb6/4 |"
         "Eb: G5/3 Ab5/1 | Ab: C6/2 Ab5/2 | Eb: Bb5/2 G5/2 | Cm: C6/4 |"
         "F7: A5/2 C6/2 | Bb7: D6/2 Ab5/2 | Bb7: F5/1 G5/1 Ab5/1 D5/1 | Eb: Eb5/4",
}, "F7: Eb6/1 C6/1 A5/1 F5/1 | Bb: D6/1 F6/1 D6/1 Bb5/1 | Bb: Bb5/4 | Bb: r/4", 2)

# Original barcarolle in G: a boat song rocking in 6/8.
theme("barcarola", 6, 200, "barcarolle", [CLARINET, VIOLIN, OBOE], HARP, CONTRABASS, None, {
    "A": "G: B5/3 A5/1 B5/1 C6/1 | G: D6/4 B5/2 | C: E6/3 D6/1 C6/1 E6/1 | G: D6/6 |"
         "Am: C6/2 B5/1 A5/2 C6/1 | G: B5/2 A5/1 G5/2 B5/1 | D7: A5/2 G5/1 F#5/2 A5/1 | G: G5/6",
    "C": "G: B5/3 A5/1 B5/1 C6/1 | G: D6/4 B5/2 | C: E6/3 G6/1 F#6/1 E6/1 | D: D6/6 |"
         "Am: C6/2 E6/1 D6/2 C6/1 | G: B5/2 D6/1 C6/2 B5/1 | D7: A5/3 C6/2 F#5/1 | G: G5/6",
    "B": "Em: G5/3 B5/3 | Em: E6/4 D6/2 | Am: C6/3 A5/3 | D7: F#6/4 E6/2 |"
         "G: D6/3 B5/3 | C: E6/2 D6/1 C6/2 A5/1 | D7: A5/3 C6/3 | D7: A5/6",
}, "D7: A5/3 F#5/3 | G: G5/2 B5/1 D6/3 | G: G6/6 | G: r/6", 2)

# Original polka in D with a second strain in G.
theme("polka", 4, 252, "march", [ACCORDION, CLARINET, TRUMPET], NYLON, TUBA, "snare", {
    "A": "D: A5/1 F#5/1 A5/1 F#5/1 | D: A5/1 D6/1 F#6/2 | A7: E6/1 C#6/1 E6/1 C#6/1 | A7: E6/1 G6/1 E6/2 |"
         "A7: C#6/1 A5/1 C#6/1 E6/1 | D: D6/1 A5/1 F#5/2 | A7: G5/1 E5/1 C#5/1 E5/1 | D: D5/2 r/2 |"
         "D: A5/1 F#5/1 A5/1 F#5/1 | D: A5/1 D6/1 F#6/2 | G: G6/1 F#6/1 E6/1 D6/1 | D: F#6/1 E6/1 D6/2 |"
         "Bm: D6/1 B5/1 F#5/1 B5/1 | E7: G#5/1 B5/1 D6/1 B5/1 | A7: A5/1 G5/1 E5/1 C#5/1 | D: D5/2 r/2",
    "B": "G: B5/2 D6/2 | G: B5/1 G5/1 D5/2 | D7: C6/2 A5/2 | D7: F#5/1 A5/1 C6/2 |"
         "D7: A5/2 C6/2 | D7: F#5/1 D5/1 A5/2 | G: B5/1 G5/1 B5/1 D6/1 | G: G6/2 r/2 |"
         "G: B5/2 D6/2 | C: E6/1 C6/1 G5/2 | G: D6/1 B5/1 G5/1 B5/1 | E7: G#5/1 B5/1 E6/2 |"
         "Am: C6/1 A5/1 E5/1 A5/1 | D7: F#5/1 A5/1 C6/1 A5/1 | G: G5/1 B5/1 D6/1 B5/1 | A7: A5/1 C#6/1 E6/1 G6/1",
}, "A7: E6/1 C#6/1 A5/1 C#6/1 | D: D6/1 F#6/1 A6/2 | D: D6/4 | D: r/4", 2)

# Original serenade in C for mandolin over an arpeggiated guitar.
theme("serenata", 6, 192, "arpeggio", [MANDOLIN, VIOLIN, MANDOLIN, FLUTE], NYLON, AC_BASS, None, {
    "A": "C: E5/2 G5/2 C6/2 | C: E6/4 D6/2 | Dm: D6/4 F6/2 | G7: D6/2 C6/2 B5/2 |"
         "G7: B5/4 D6/2 | G7: F6/4 D6/2 | C: E6/2 D6/2 C6/2 | C: C6/6 |"
         "Am: A5/2 C6/2 E6/2 | Am: A6/4 G6/2 | Dm: F6/2 E6/2 D6/2 | C: E6/4 C6/2 |"
         "Dm: D6/2 F6/2 A5/2 | G7: B5/4 D6/2 | G7: D6/2 B5/2 G5/2 | C: C6/6",
    "B": "Am: E6/4 C6/2 | E7: B5/4 G#5/2 | Am: A5/2 C6/2 E6/2 | Am: A6/6 |"
         "Dm: F6/4 D6/2 | Am: C6/4 A5/2 | E7: B5/2 D6/2 G#5/2 | Am: A5/6 |"
         "F: A5/2 C6/2 F6/2 | C: E6/4 G5/2 | Dm: F5/2 A5/2 D6/2 | G7: D6/4 B5/2 |"
         "C: C6/2 E6/2 G6/2 | F: F6/4 A5/2 | Dm: F6/2 E6/2 D6/2 | G7: B5/4 G5/2",
}, "G7: D6/2 B5/2 G5/2 | C: E6/2 D6/2 C6/2 | C: C6/6 | C: r/6", 2)

# Original saltarello in D minor: quick, leaping, with a bright middle in F.
theme("saltarello", 6, 420, "tarantella", [FLUTE, MANDOLIN, ACCORDION], NYLON, AC_BASS, "tambourine", {
    "A": "Dm: D5/1 F5/1 A5/1 D6/2 A5/1 | Dm: F5/1 A5/1 D6/1 F6/3 | C: E6/1 D6/1 C6/1 G5/2 C6/1 | F: A5/3 F5/3 |"
         "Gm: G5/1 Bb5/1 D6/1 G6/2 D6/1 | Dm: F6/1 E6/1 D6/1 A5/3 | A7: C#6/1 E6/1 A6/1 G6/1 E6/1 C#6/1 |"
         "Dm: D6/3 r/3",
    "B": "F: C6/1 A5/1 F5/1 C6/1 A5/1 F5/1 | C7: Bb5/1 G5/1 E5/1 C6/3 | F: A5/1 C6/1 F6/1 E6/1 D6/1 C6/1 |"
         "Bb: D6/3 Bb5/3 | Gm: G5/1 Bb5/1 D6/1 C6/1 Bb5/1 A5/1 | Dm: A5/1 F5/1 D5/1 F5/3 |"
         "A7: E5/1 G5/1 A5/1 C#6/1 E6/1 G6/1 | A7: E6/3 A5/3",
}, "A7: C#6/1 E6/1 A6/1 G6/1 E6/1 C#6/1 | Dm: D6/1 F6/1 A6/1 D6/3 | Dm: D6/6 | Dm: r/6", 2)

# Original mazurka in G, with its lilting dotted first beat.
theme("mazurka", 6, 276, "mazurka", [ACCORDION, VIOLIN, CLARINET], PIZZ, AC_BASS, "triangle", {
    "A": "G: D5/1.5 G5/0.5 B5/2 B5/2 | D7: C6/1.5 B5/0.5 A5/2 A5/2 | D7: F#5/1.5 A5/0.5 C6/2 C6/2 |"
         "G: B5/4 G5/2 | C: E5/1.5 G5/0.5 C6/2 C6/2 | G: B5/1.5 A5/0.5 G5/2 D6/2 | D7: C6/2 A5/2 F#5/2 |"
         "G: G5/4 r/2",
    "B": "Em: E5/1.5 G5/0.5 B5/2 E6/2 | B7: D#6/4 B5/2 | Em: G5/1.5 B5/0.5 E6/2 G6/2 | B7: F#6/4 D#6/2 |"
         "Am: E6/1.5 C6/0.5 A5/2 C6/2 | Em: B5/1.5 G5/0.5 E5/2 G5/2 | B7: F#5/2 A5/2 D#6/2 |"
         "D7: D6/2 C6/2 A5/2",
}, "D7: C6/2 A5/2 F#5/2 | G: G5/1.5 B5/0.5 D6/2 G6/2 | G: G6/6 | G: r/6", 2)

# Original minuet in F for violin and harpsichord.
theme("minuetto", 6, 224, "waltz", [VIOLIN, FLUTE, OBOE], HARPSICHORD, CELLO, None, {
    "A": "F: C6/2 A5/1 Bb5/1 C6/2 | F: F5/4 A5/2 | C7: G5/2 E5/1 F5/1 G5/2 | F: A5/4 F5/2 |"
         "Bb: D6/2 C6/1 Bb5/1 D6/2 | F: C6/2 A5/2 F5/2 | C7: E5/2 G5/2 Bb5/2 | F: A5/4 r/2",
    "B": "C: G5/2 E5/1 F5/1 G5/2 | C: C6/4 G5/2 | G7: D6/2 B5/1 C6/1 D6/2 | C: E6/4 C6/2 |"
         "F: A5/2 C6/2 F6/2 | C: E6/2 G5/2 C6/2 | G7: D6/2 B5/2 G5/2 | C7: C6/2 Bb5/2 G5/2",
}, "C7: Bb5/2 G5/2 E5/2 | F: F5/2 A5/2 C6/2 | F: F6/6 | F: r/6", 2)

# The galop from Rossini's William Tell overture (1829), public domain, freely arranged.
theme("galop", 4, 300, "march", [TRUMPET, PICCOLO, VIOLIN], BRASS, TUBA, "snare", {
    "A": "C: G5/0.5 G5/0.5 G5/1 G5/0.5 G5/0.5 G5/1 | C: G5/0.5 G5/0.5 C6/1 D6/1 E6/1 |"
         "C: G5/0.5 G5/0.5 G5/1 G5/0.5 G5/0.5 G5/1 | G7: G5/0.5 G5/0.5 D6/1 B5/1 G5/1 |"
         "C: G5/0.5 G5/0.5 G5/1 G5/0.5 G5/0.5 G5/1 | C: G5/0.5 G5/0.5 C6/1 D6/1 E6/1 |"
         "G7: F6/1 D6/1 B5/1 G5/1 | C: C6/2 r/2",
    "B": "G: D6/0.5 D6/0.5 D6/1 D6/0.5 D6/0.5 D6/1 | G: D6/0.5 D6/0.5 G6/1 F#6/1 E6/1 |"
         "D7: C6/0.5 C6/0.5 C6/1 C6/0.5 C6/0.5 C6/1 | G: B5/1 D6/1 G6/2 |"
         "Am: E6/0.5 E6/0.5 E6/1 C6/1 A5/1 | D7: F#6/0.5 F#6/0.5 F#6/1 D6/1 A5/1 |"
         "G7: G6/1 F6/1 D6/1 B5/1 | G7: G5/1 A5/1 B5/1 D6/1",
}, "G7: F6/1 D6/1 B5/1 G5/1 | C: C6/1 G5/1 E5/1 G5/1 | C: C6/4 | C: r/4", 2)

# The opening ritornello of Vivaldi's "La primavera" (1725), public domain,
# with a birdsong strain of our own.
theme("primavera", 8, 200, "baroque", [VIOLIN, STRINGS, FLUTE], STRINGS, CELLO, None, {
    "A": "E: E5/1 G#5/1 G#5/1 G#5/1 F#5/0.5 E5/0.5 B5/3 | E: B5/0.5 A5/0.5 G#5/1 G#5/1 G#5/1 F#5/0.5 E5/0.5 B5/3 |"
         "E, B: B5/0.5 A5/0.5 G#5/1 A5/0.5 B5/0.5 A5/1 G#5/1 F#5/3 | B7, E: F#5/1 A5/1 G#5/1 F#5/1 E5/4",
    "B": "E: B5/0.5 B5/0.5 B5/0.5 B5/0.5 E6/2 B5/0.5 B5/0.5 B5/0.5 B5/0.5 E6/2 |"
         "B7: A5/0.5 A5/0.5 A5/0.5 A5/0.5 D#6/2 A5/0.5 A5/0.5 A5/0.5 A5/0.5 D#6/2 |"
         "E: G#5/1 B5/1 E6/1 G#6/1 F#6/1 E6/1 D#6/1 E6/1 | B: F#6/4 B5/4 |"
         "A: C#6/1 E6/1 A6/1 E6/1 C#6/1 E6/1 A5/2 | E: B5/1 E6/1 G#6/1 E6/1 B5/1 E6/1 G#5/2 |"
         "B7: A5/1 F#5/1 D#5/1 F#5/1 B5/2 A5/2 | E: G#5/4 E5/4",
}, "B7: A5/1 F#5/1 D#5/1 F#5/1 B5/2 A5/2 | E: G#5/4 B5/2 G#5/2 | E: E5/8", 1)


# Each tune: list of (theme, form). In a form, letters are sections and '/'
# starts a new pass, which changes the lead instrument and adds the second voice.
TUNES = [
    [("tarantella", "AABB/AABB/AB")],
    [("polka", "ABA/A")],
    [("galop", "AABA/AABA")],
    [("valzer", "ABA/ABA/A")],
    [("marcia", "AABA")],
    [("barcarola", "ACBC/BC")],
    [("serenata", "ABA"), ("mazurka", "AABA/AB"), ("serenata", "/AB")],
    [("saltarello", "AABA/AABA/AB")],
    [("primavera", "AABA/ABA")],
    [("tarantella", "AABB/AABB"), ("saltarello", "AABA/AABA/AABA/AB"), ("tarantella", "/AABB/AABB/AB/AB")],
    [("minuetto", "AABA/BA")],
    [("mazurka", "AABA/AABA/AB")],
    [("barcarola", "ACBC/ACBC"), ("serenata", "ABA"), ("barcarola", "/BC")],
    [("serenata", "ABA")],
    [("valzer", "ABA/AB"), ("minuetto", "AABA/BA")],
    [("tarantella", "AABB"), ("polka", "ABA"), ("valzer", "ABA"), ("marcia", "AABA"), ("galop", "AABA"),
     ("mazurka", "AABA"), ("saltarello", "AABA"), ("tarantella", "/AABB")],
    [("marcia", "AABA"), ("polka", "ABA"), ("galop", "AABA/AABA")],
]

CH_MEL, CH_HARM, CH_CHORD, CH_BASS, CH_PERC = 0, 1, 2, 3, 9
RIT = 0.8  # the final cadence broadens to this fraction of the tempo


def voiced(pcs, lo, hi):
    out = []
    for pc in pcs:
        n = lo + (pc - lo) % 12
        if n >= hi:
            n -= 12
        out.append(n)
    return sorted(out)


def bass_note(root_pc, fifth=False):
    n = 40 + (root_pc - 40) % 12
    if fifth:
        n += 7
        if n > 52:
            n -= 12
    return n


def third_below(note, pcs):
    """The closest chord tone a third to a sixth below: the Italian 'terza' second voice."""
    for d in (3, 4, 5, 8, 9):
        if (note - d) % 12 in pcs:
            return note - d
    return None


def chord_at(chords, pos):
    cur = chords[0]
    for c in chords:
        if c[0] <= pos + 1e-9:
            cur = c
    return cur


def accompaniment(style, bar, chords, start, length):
    """Chord and bass events for a stretch of bars: (pos, dur, note, channel, velocity)."""
    ev = []
    nbars = int(round(length / bar))
    for b in range(nbars):
        p0 = b * bar
        def at(off):
            return chord_tones(chord_at(chords, p0 + off)[2])
        if style == "tarantella":
            for off, kind in ((0, "b"), (1, "c"), (2, "c"), (3, "f"), (4, "c"), (5, "c")):
                root, pcs = at(off)
                if kind == "c":
                    for n in voiced(pcs, 57, 69):
                        ev.append((p0 + off, 0.8, n, CH_CHORD, 58 if off in (1, 4) else 48))
                else:
                    ev.append((p0 + off, 1, bass_note(root, kind == "f" and b % 2 == 0), CH_BASS, 92))
        elif style in ("waltz", "mazurka"):
            root, pcs = at(0)
            ev.append((p0, 2, bass_note(root, b % 2 == 1), CH_BASS, 90))
            for off in (2, 4):
                root2, pcs2 = at(off)
                v = 62 if (style == "mazurka" and off == 2) else 50
                for n in voiced(pcs2, 57, 69):
                    ev.append((p0 + off, 1.6, n, CH_CHORD, v))
        elif style == "march":
            for off, kind in ((0, "b"), (1, "c"), (2, "f"), (3, "c")):
                root, pcs = at(off)
                if kind == "c":
                    for n in voiced(pcs, 57, 69):
                        ev.append((p0 + off, 0.7, n, CH_CHORD, 55))
                else:
                    ev.append((p0 + off, 0.9, bass_note(root, kind == "f"), CH_BASS, 95 if off == 0 else 85))
        elif style in ("barcarolle", "arpeggio"):
            root, pcs = at(0)
            ev.append((p0, bar, bass_note(root), CH_BASS, 80))
            if style == "barcarolle":
                order = [0, 1, 2, 3, 2, 1]
            else:
                order = [0, 2, 1, 3, 2, 1]
            for off in range(bar):
                root, pcs = at(off)
                tones = voiced(pcs, 55, 67)
                tones = tones + [tones[0] + 12]
                ev.append((p0 + off, 1.5 if style == "barcarolle" else 1, tones[order[off % 6] % len(tones)],
                           CH_CHORD, 60 if off % 3 == 0 else 50))
        elif style == "baroque":
            for off in range(bar):
                root, pcs = at(off)
                ev.append((p0 + off, 0.9, bass_note(root) + (12 if off % 2 else 0), CH_BASS, 80 if off % 2 == 0 else 65))
            for c in chords:
                if p0 <= c[0] < p0 + bar:
                    for n in voiced(chord_tones(c[2])[1], 56, 68):
                        ev.append((c[0], c[1], n, CH_CHORD, 52))
    return [(start + p, d, n, ch, v) for p, d, n, ch, v in ev]


def percussion(kind, bar, start, length):
    ev = []
    nbars = int(round(length / bar))
    for b in range(nbars):
        p0 = start + b * bar
        if kind == "tambourine":
            for off, v in ((0, 70), (2, 45), (3, 60), (5, 45)):
                ev.append((p0 + off, 0.5, 54, CH_PERC, v))
        elif kind == "triangle":
            ev.append((p0, 1, 81, CH_PERC, 50))
        elif kind == "snare":
            ev.append((p0, 0.5, 36, CH_PERC, 70))
            ev.append((p0 + bar / 2, 0.5, 36, CH_PERC, 60))
            for off in range(1, bar, 2):
                ev.append((p0 + off, 0.5, 38, CH_PERC, 42))
    return ev


def melody_events(notes, start, prog, chords, second_voice, ch_mel, ch_harm, vel=96):
    ev = []
    for p, d, n in notes:
        parts = [(n, ch_mel, vel)]
        if second_voice:
            h = third_below(n, set(chord_tones(chord_at(chords, p)[2])[1]))
            if h is not None:
                parts.append((h, ch_harm, vel - 22))
        for note, ch, v in parts:
            accent = 8 if abs(p - round(p)) < 1e-9 and int(round(p)) % 2 == 0 else 0
            if prog in TREMOLO and d >= 2:
                k = 0.0
                while k < d - 1e-9:
                    step = min(0.5, d - k)
                    ev.append((start + p + k, step * 0.9, note, ch, v + accent - (0 if k == 0 else 12)))
                    k += 0.5
            else:
                ev.append((start + p, d * 0.92 if d < 3 else d * 0.97, note, ch, v + accent))
    return ev


def arrange(plan, target):
    """Lays out a tune and solves its tempo so it ends exactly at `target` seconds."""
    segments = []   # (start_units, rate)
    events = []     # (pos_units, dur_units, note, channel, velocity)
    programs = []   # (pos_units, channel, program)
    pos = 0.0
    pass_no = 0
    last = None
    for name, form in plan:
        th = THEMES[name]
        segments.append((pos, th.rate))
        new_pass = True
        for ch_ in form:
            if ch_ == "/":
                pass_no += 1
                new_pass = True
                continue
            notes, chords, length = th.sections[ch_]
            if new_pass:
                mel = th.melody_progs[pass_no % len(th.melody_progs)]
                harm = th.melody_progs[(pass_no + 1) % len(th.melody_progs)]
                programs += [(pos, CH_MEL, mel), (pos, CH_HARM, harm), (pos, CH_CHORD, th.chord_prog),
                             (pos, CH_BASS, th.bass_prog)]
                new_pass = False
            cur_mel = [p for p in programs if p[1] == CH_MEL][-1][2]
            events += melody_events(notes, pos, cur_mel, chords, pass_no > 0, CH_MEL, CH_HARM)
            events += accompaniment(th.style, th.bar, chords, pos, length)
            if th.perc and pass_no > 0 or th.perc == "tambourine":
                events += percussion(th.perc, th.bar, pos, length)
            pos += length
        last = th
    # Final cadence, slightly broadened, ending on a held tonic chord.
    th = last
    segments.append((pos, th.rate * RIT))
    notes, chords, length = th.ending
    hold_from = length - th.hold * th.bar
    end = pos + length
    cad = [(p, d, n) for p, d, n in notes if p < hold_from - 1e-9]
    events += melody_events(cad, pos, th.melody_progs[0], chords, True, CH_MEL, CH_HARM, vel=100)
    programs.append((pos, CH_MEL, th.melody_progs[0]))
    events += accompaniment(th.style, th.bar, [c for c in chords if c[0] < hold_from - 1e-9], pos, hold_from)
    # The held chord: everyone sustains the tonic until the very end.
    final_start = pos + hold_from
    root, pcs = chord_tones(chords[-1][2])
    held = []
    for p, d, n in notes:
        if p >= hold_from - 1e-9:
            held.append((pos + p, n, CH_MEL, 100))
            h = third_below(n, set(pcs))
            if h:
                held.append((pos + p, h, CH_HARM, 76))
    held += [(final_start, n, CH_CHORD, 62) for n in voiced(pcs, 55, 67)]
    bn = bass_note(root)
    held += [(final_start, bn, CH_BASS, 92)]
    if bn - 12 >= 28:
        held.append((final_start, bn - 12, CH_BASS, 70))
    events += [(p, end - p, n, ch, v) for p, n, ch, v in held]
    if th.perc:
        events.append((final_start, 1, 49 if th.perc == "snare" else 81, CH_PERC, 72))

    # Tempo: seconds = sum(units_k * 60 / (rate_k * s)); solve s for the target.
    bounds = [s[0] for s in segments] + [end]
    nominal = sum((bounds[k + 1] - bounds[k]) * 60.0 / segments[k][1] for k in range(len(segments)))
    scale = nominal / target
    tempos = []
    for k, (start, rate) in enumerate(segments):
        eighths_per_min = rate * scale
        tempos.append((start, int(round(60_000_000 * 2 / eighths_per_min))))
    return events, programs, tempos, end, scale


def to_midi(events, programs, tempos, end, title):
    mid = mido.MidiFile(type=1, ticks_per_beat=TPB)
    meta = mido.MidiTrack()
    music = mido.MidiTrack()
    mid.tracks += [meta, music]
    tick = lambda u: int(round(u * UNIT))
    meta_ev = [(0, mido.MetaMessage("track_name", name=title))]
    meta_ev += [(tick(p), mido.MetaMessage("set_tempo", tempo=t)) for p, t in tempos]
    meta_ev.append((tick(end), mido.MetaMessage("end_of_track")))
    msgs = []
    setup = {CH_MEL: (100, 64, 50), CH_HARM: (80, 44, 50), CH_CHORD: (78, 84, 45), CH_BASS: (96, 58, 30),
             CH_PERC: (62, 70, 40)}
    for ch, (vol, pan, rev) in setup.items():
        msgs += [(0, 0, mido.Message("control_change", channel=ch, control=7, value=vol)),
                 (0, 0, mido.Message("control_change", channel=ch, control=10, value=pan)),
                 (0, 0, mido.Message("control_change", channel=ch, control=91, value=rev))]
    seen = {}
    for p, ch, prog in programs:
        if seen.get(ch) != prog:
            msgs.append((tick(p), 1, mido.Message("program_change", channel=ch, program=prog)))
            seen[ch] = prog
    for p, d, n, ch, v in events:
        on, off = tick(p), min(tick(p + d), tick(end))
        if off <= on:
            continue
        v = max(1, min(127, int(v)))
        msgs.append((on, 3, mido.Message("note_on", channel=ch, note=n, velocity=v)))
        msgs.append((off, 2, mido.Message("note_off", channel=ch, note=n, velocity=0)))
    msgs.sort(key=lambda m: (m[0], m[1], m[2].channel, getattr(m[2], "note", 0)))
    for track, items in ((meta, [(t, m) for t, m in meta_ev]), (music, [(t, m) for t, _, m in msgs])):
        now = 0
        for t, m in items:
            track.append(m.copy(time=t - now))
            now = t
    music.append(mido.MetaMessage("end_of_track", time=tick(end) - now))
    # meta already ends with an explicit end_of_track at the final tick
    return mid


TITLES = [
    "Tarantella del mercato", "Polka dei banchi", "Galop (da Rossini)", "Valzer della frutta",
    "Marcia del banditore", "Barcarola", "Serenata e mazurka", "Saltarello", "La primavera (da Vivaldi)",
    "Tarantella e saltarello", "Minuetto", "Mazurka", "Barcarola e serenata", "Serenata",
    "Valzer e minuetto", "Gran fiera", "Marcia, polka e galop",
]


def main(root):
    out = os.path.join(root, "data", "Tramberla", "Musiche")
    os.makedirs(out, exist_ok=True)
    report = []
    # The game's own table: it starts the next tune when these seconds have passed.
    for i, (plan, target) in enumerate(zip(TUNES, tune_seconds(), strict=True), start=1):
        events, programs, tempos, end, scale = arrange(plan, target)
        mid = to_midi(events, programs, tempos, end, TITLES[i - 1])
        path = os.path.join(out, "%02d.mid" % i)
        mid.save(path)
        report.append("%02d %-28s target %4ds  length %8.3fs  tempo x%.2f" % (
            i, TITLES[i - 1], target, mido.MidiFile(path).length, scale))
    if os.environ.get("TRAMBERLA_VERBOSE"):
        print("\n".join(report))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
