// The game as a whole: start-up, the splash, and the delivery of events to
// the handlers of every part of it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tramberla {

struct Window;
class Clipboard;

// The data root: the last candidate whose "Tramberla/Dati/Classifica.txt"
// exists under exactly that name; without one, the working directory ("")
// when it holds the tree, else the platform's fallback (the program's own
// folder). A shared, system-wide tree, or one where the player could not
// save, is first given the player's own copy, which then wins. What could
// not be prepared, or a tree whose results could not be saved, goes to
// `startup_notice` before anyone plays.
std::string resolve_data_root(Window& w);

// The whole start-up sequence; FatalError when a file cannot be read.
void Form_Load(Window& w);

void TmrSplash_Timer(Window& w);

// Enter in the name box starts a game: the table is laid, the last result's
// highlights go, the engine deals and the playlist starts. Every other key
// is left to the box.
void TxtGiocatore_KeyDown(Window& w, int key_code, int shift);

// The rules text and the credit text set at start-up.
std::string rules_text();
extern const char* const kCreditText;

// --- Events, as the front ends deliver them ---

// A click on an element (or, with nullopt, on the bare window background).
// A click on the name box gives it the focus, the caret at the end.
void deliver_click(Window& w, std::optional<int> element);
// The mouse pressed on the name box over the character at byte `offset`:
// the focus, and the caret there (`extend`: the selection grows to it), the
// word there on a double click, all the text on a triple one.
void deliver_box_press(Window& w, size_t offset, int clicks, bool extend);
// The mouse, still pressed, moved over the box's character at `offset`.
void deliver_box_drag(Window& w, size_t offset);
// Keys carry Windows virtual-key codes; shift is 1 Shift, 2 Ctrl, 4 Alt.
// The clipboard serves the box's copy, cut and paste (none: they do nothing).
void deliver_key(Window& w, int key_code, int shift, Clipboard* clipboard = nullptr);
// Text typed into the name box at its caret; false when it cannot take it.
bool deliver_text(Window& w, std::string_view utf8);
// The input method's composition at the caret (empty: none); false when
// the box cannot take it.
bool deliver_composition(Window& w, std::string_view utf8);
// Runs every timer tick due at `now`, one at a time in time order; the
// clock must read each tick's own deadline while it runs, so the caller
// passes a setter for virtual clocks (may be empty for real time).
void deliver_due_timers(Window& w, long long now, void (*set_now)(void*, long long) = nullptr, void* ctx = nullptr);
void dispatch_timer(Window& w, int timer);
// The window closed from outside (the window manager, Alt+F4, the session
// ending): the program ends. Only the confirmed exit writes the settings,
// so they are written only when the player has said "Sì" and the farewell
// is still under way, as its tick would; FatalError when they cannot be.
void deliver_close(Window& w);

// The window gained or lost the keyboard focus (lost too when it is
// minimised). Losing it during a game pauses the game: its clock and timers
// stand still and a panel covers the table.
void deliver_focus(Window& w, bool has_focus);
// A game is dealt or being played.
bool game_under_way(const Window& w);
// A click or a key while the game is paused only resumes it: true when the
// input was taken for that.
bool resume_on_input(Window& w);

// The voice's keys, before any other use of them: F6 switches the voice
// (F1 means help everywhere, F5 reloads a web page), and P, when the name
// box does not take it as a letter, tells the price of the next click on
// the slot spoken of last. True when the key was taken.
bool voice_key(Window& w, int key_code, int shift);

// Whether the element reacts to a click: it and all its panels are shown
// and it is enabled.
bool clickable(const Window& w, int element);

// Keeps the keyboard focus where the platform would: a hidden or disabled
// name box loses it.
void update_focus(Window& w);
// The name box has the focus and nothing stands in its way: keys and text
// go to it.
bool box_takes_keys(const Window& w);
// The name box would take the focus if clicked or tabbed into.
bool box_can_take_focus(const Window& w);

}  // namespace tramberla
