// What the keyboard points at: a card of the table, and the answer to the
// exit question that Enter would give.
#pragma once

namespace tramberla {

// The highlight the arrows move over the table. It shows from the first
// arrow of a game and goes at a mouse click; the slot it stands on may
// have left the table meanwhile, and the next arrow moves on from there.
struct KeyboardCursor {
  bool shown = false;
  int slot = 0;  // 0..17, row by row
  bool operator==(const KeyboardCursor&) const = default;
};

// The answer of the exit question that Enter chooses: "No" whenever the
// question opens. Marked on screen only while the keyboard is in use there.
struct ExitChoice {
  int answer = 1;        // the index of lblEsci: 0 "Sì", 1 "No"
  bool by_keys = false;  // opened by a key, or the choice moved by one
  bool operator==(const ExitChoice&) const = default;
};

}  // namespace tramberla
