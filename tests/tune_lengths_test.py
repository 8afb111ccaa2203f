#!/usr/bin/python3
"""The shipped tunes last what the game's table (src/audio/tune_lengths.h) says.

The playlist counts a tune down once a second from its table entry and starts
the next one at zero, so a tune that runs longer loses its final chord and a
shorter one leaves a silence. The table holds whole seconds, so a tune passes
when its length rounds to its entry: within half a second. The generator
solves each tempo to land on the entry to the millisecond, so anything near
the limit is a real mismatch, not rounding.

Standard library only; the MIDI reader and the table reader are the data
tools' own (tools/check_data.py).
"""
import os
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from check_data import midi_length, tune_seconds  # noqa: E402

MUSIC = os.path.join(ROOT, "data", "Tramberla", "Musiche")
TOLERANCE = 0.5


class TuneLengths(unittest.TestCase):
    def test_the_tree_holds_one_file_per_table_entry(self):
        names = sorted(n for n in os.listdir(MUSIC) if n.lower().endswith(".mid"))
        self.assertEqual(names, ["%02d.mid" % k for k in range(1, len(tune_seconds()) + 1)])

    def test_each_tune_lasts_its_table_entry(self):
        for k, want in enumerate(tune_seconds(), start=1):
            with self.subTest(tune=k), open(os.path.join(MUSIC, "%02d.mid" % k), "rb") as f:
                got = midi_length(f.read())
                self.assertLess(abs(got - want), TOLERANCE,
                                "%02d.mid plays %.3f s, the table says %d s" % (k, got, want))


if __name__ == "__main__":
    unittest.main()
