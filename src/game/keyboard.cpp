#include "game/keyboard.h"

#include "base/keys.h"
#include "engine/engine.h"
#include "game/game.h"
#include "menu/menu.h"
#include "speech/speech.h"
#include "window/window.h"

namespace tramberla {
namespace {

constexpr int slot_at(int row, int column) { return row * kTableColumns + column; }
constexpr int wrap(int i, int n) { return ((i % n) + n) % n; }

// Walks a line of `n` places from the one after `start` in steps of `step`,
// wrapping, `count` places (the n-th is `start` again); the first place on
// the table, or kNoSlot.
template <typename SlotOf>
int first_along(const SlotsPresent& present, int start, int step, int n, int count, SlotOf slot_of) {
  for (int k = 1; k <= count; ++k) {
    const int slot = slot_of(wrap(start + step * k, n));
    if (present[slot]) return slot;
  }
  return kNoSlot;
}

// The nearest line (row or column, 0..n-1) to `line` that holds a slot,
// the lower index first when two are as near.
template <typename Holds>
int nearest_line(int line, int n, Holds holds) {
  for (int d = 1; d < n; ++d) {
    if (line - d >= 0 && holds(line - d)) return line - d;
    if (line + d < n && holds(line + d)) return line + d;
  }
  return -1;
}

}  // namespace

int first_present_slot(const SlotsPresent& present) {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (present[slot]) return slot;
  }
  return kNoSlot;
}

int cursor_target(const SlotsPresent& present, int from, CursorMove move) {
  const int step = move == CursorMove::Left || move == CursorMove::Up ? -1 : 1;
  if (move == CursorMove::Left || move == CursorMove::Right) {
    // In reading order, so that Right alone reaches every card.
    for (int k = 1; k <= kSlots; ++k) {
      const int slot = wrap(from + step * k, kSlots);
      if (present[slot]) return slot;
    }
    return from;
  }
  const int row = from / kTableColumns, column = from % kTableColumns;
  auto in_column = [](int c) { return [c](int r) { return slot_at(r, c); }; };
  const int target = first_along(present, row, step, kTableRows, kTableRows - 1, in_column(column));
  if (target != kNoSlot) return target;
  // No other card in the column: on to the nearest column that holds one,
  // to its next card the arrow's way from the cursor's row.
  const int other = nearest_line(column, kTableColumns, [&](int c) {
    return first_along(present, 0, 1, kTableRows, kTableRows, in_column(c)) != kNoSlot;
  });
  return other >= 0 ? first_along(present, row, step, kTableRows, kTableRows, in_column(other)) : from;
}

SlotsPresent slots_on_table(const Window& w) {
  SlotsPresent present{};
  for (int slot = 0; slot < kSlots; ++slot) present[slot] = w.elements.shown(w.card_picture(slot));
  return present;
}

void cursor_moved(Window& w) { say_slot(w, w.cursor.slot); }

void exit_question_opened(Window& w, bool by_keys) { w.exit_choice = {1, by_keys}; }

bool exit_question_open(const Window& w) { return w.elements.shown(w.ids.FraEsci); }

namespace {

// Until it is answered the question takes its own keys and nothing else;
// Esc leaves it open. Its answers are dead during the farewell, to keys as
// to clicks.
void answer_key(Window& w, int key_code) {
  ExitChoice& choice = w.exit_choice;
  auto answer = [&](int index) {
    if (!clickable(w, w.ids.lblEsci[index])) return;
    choice.answer = index;
    lblEsci_Click(w, index);
  };
  switch (key_code) {
    case 'S':
      answer(0);
      break;
    case 'N':
      answer(1);
      break;
    case keys::kEnter:
      answer(choice.answer);
      break;
    case keys::kLeft:
    case keys::kRight:
      if (!clickable(w, w.ids.lblEsci[0])) break;
      choice.answer = key_code == keys::kLeft ? 0 : 1;
      choice.by_keys = true;
      // A player who cannot see the marked answer hears it.
      say(w, w.elements.at(w.ids.lblEsci[choice.answer]).caption);
      break;
    default:
      break;
  }
}

// The corner cards' keys: F2 the sound, F3 the music, F4 the rules or the
// leaderboards; each works while its card could be clicked.
bool corner_key(Window& w, int key_code) {
  const int index = key_code - keys::kF1;  // F2 is ImgClick(1)
  if (index < 1 || index > 3) return false;
  if (clickable(w, w.ids.ImgClick[index])) ImgClick_Click(w, index);
  return true;
}

// The table takes the arrows once it is dealt, while a card lies on it.
bool table_takes_keys(const Window& w) {
  if (w.timers.running(TimerId::TmrDistribuisci)) return false;
  return first_present_slot(slots_on_table(w)) != kNoSlot;
}

void arrow(Window& w, CursorMove move) {
  const SlotsPresent present = slots_on_table(w);
  KeyboardCursor& cursor = w.cursor;
  if (!cursor.shown) {
    // Back where it was, if that card is still there; a new game's first
    // arrow finds the first card.
    cursor = {true, present[cursor.slot] ? cursor.slot : first_present_slot(present)};
  } else {
    cursor.slot = cursor_target(present, cursor.slot, move);
  }
  cursor_moved(w);
}

// Space and Enter are the mouse's click where the cursor stands: on its
// card, or on the bare table where that card was.
void click_under_cursor(Window& w) {
  const int picture = w.card_picture(w.cursor.slot);
  if (clickable(w, picture)) {
    ImgCarta_Click(w, w.cursor.slot);
  } else {
    Form_Click(w);
  }
}

bool table_key(Window& w, int key_code) {
  switch (key_code) {
    case keys::kLeft:
      arrow(w, CursorMove::Left);
      return true;
    case keys::kRight:
      arrow(w, CursorMove::Right);
      return true;
    case keys::kUp:
      arrow(w, CursorMove::Up);
      return true;
    case keys::kDown:
      arrow(w, CursorMove::Down);
      return true;
    case keys::kSpace:
    case keys::kEnter:
      if (!w.cursor.shown) return false;
      click_under_cursor(w);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool deliver_game_key(Window& w, int key_code, int shift) {
  if (exit_question_open(w)) {
    // Esc goes on to the window, which leaves the question as it is.
    if (key_code == keys::kEscape) return false;
    if (!(shift & (keys::kCtrl | keys::kAlt))) answer_key(w, key_code);
    return true;
  }
  if (shift & (keys::kCtrl | keys::kAlt)) return false;
  if (corner_key(w, key_code)) return true;
  // The name box keeps its own editing keys; it is hidden while a game is
  // on the table.
  if (box_takes_keys(w) || !table_takes_keys(w)) return false;
  return table_key(w, key_code);
}

}  // namespace tramberla
