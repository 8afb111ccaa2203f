// The whole game from the keyboard: a cursor over the table's cards, keys
// for the corner cards, and the answers of the exit question.
//
// The arrows show the cursor on the first card still on the table (row by
// row), or back where it was, and then move it over the cards still there:
// Left and Right in reading order, from a row's end to the next row and
// from the last card to the first, so that every card can be reached;
// Up and Down along the column, wrapping. A column with no other card
// sends Up and Down to the nearest column that holds one (the left one
// first), to its next card the arrow's way. The cursor may stand where a
// card has left: the next arrow moves on from there.
// Space and Enter click what lies under it, exactly as the mouse would.
#pragma once

#include <array>

#include "window/game_state.h"

namespace tramberla {

struct Window;

enum class CursorMove { Left, Right, Up, Down };

inline constexpr int kTableColumns = 6;
inline constexpr int kTableRows = kSlots / kTableColumns;

// The slots still on the table, by slot 0..17.
using SlotsPresent = std::array<bool, kSlots>;

// The first slot on the table, row by row; kNoSlot when it is empty.
int first_present_slot(const SlotsPresent& present);
// Where one arrow takes the cursor from `from` (0..17, on the table or no
// longer); `from` itself when no other slot can be reached.
int cursor_target(const SlotsPresent& present, int from, CursorMove move);

// The cards shown on the table now.
SlotsPresent slots_on_table(const Window& w);

// Called after every arrow that the cursor took, whether or not it moved:
// the one place to follow where the cursor stands.
void cursor_moved(Window& w);

// The keys of the cursor, the corner cards and the exit question, before
// the name box and the window see them; true when one of them took the key.
bool deliver_game_key(Window& w, int key_code, int shift);
// The exit question is on the screen.
bool exit_question_open(const Window& w);
// The question has just been opened: "No" is chosen, marked when a key
// opened it.
void exit_question_opened(Window& w, bool by_keys);

}  // namespace tramberla
