/*
 * Routes the window's input to its handlers: clicks by the name of the element hit, keys to the
 * name box or the window, typed text to the box, and due timers in deadline order. After every
 * click, key and timer, update_focus takes the keyboard from the name box once the box is hidden
 * or disabled.
 */
#include "audio/playlist.h"
#include "engine/engine.h"
#include "menu/menu.h"
#include "results/results.h"
#include "shell/shell.h"
#include "shell/text_box.h"
#include "shell/window.h"

namespace tramberla {

bool clickable(const Window& w, int element) { return w.elements.shown(element) && w.elements.at(element).enabled; }

void update_focus(Window& w) {
  // The box is disabled at design time, so it cannot keep focus until something enables it.
  if (w.box_has_focus && !clickable(w, w.ids.TxtGiocatore)) w.box_has_focus = false;
}

void deliver_click(Window& w, std::optional<int> element) {
  if (!element) {
    Form_Click(w);
  } else {
    const Element& e = w.elements.at(*element);
    if (e.name == "ImgCarta") {
      ImgCarta_Click(w, e.index);
    } else if (e.name == "ImgClick") {
      ImgClick_Click(w, e.index);
    } else if (e.name == "lblEsci") {
      lblEsci_Click(w, e.index);
    } else if (*element == w.ids.TxtGiocatore) {
      w.box_has_focus = true;
      w.caret = e.caption.size();
    }
  }
  update_focus(w);
}

void deliver_key(Window& w, int key_code, int shift) {
  if (w.box_has_focus) {
    // The edit comes before TxtGiocatore_KeyDown, so that handler already sees the changed text.
    text_box_key(w, key_code);
    TxtGiocatore_KeyDown(w, key_code, shift);
    // The rules promise that Esc leaves the game at any moment, so the window
    // sees it even while the name box has the keyboard.
    if (key_code == 27) Form_KeyDown(w, key_code, shift);
  } else {
    Form_KeyDown(w, key_code, shift);
  }
  update_focus(w);
}

bool deliver_text(Window& w, std::string_view utf8) {
  // False means the box did not take the text.
  if (!w.box_has_focus || !clickable(w, w.ids.TxtGiocatore)) return false;
  text_box_insert(w, utf8);
  return true;
}

void dispatch_timer(Window& w, int timer) {
  switch (static_cast<TimerId>(timer)) {
    case TimerId::TmrSplash:
      TmrSplash_Timer(w);
      break;
    case TimerId::TmrDistribuisci:
      TmrDistribuisci_Timer(w);
      break;
    case TimerId::TmrTempo:
      TmrTempo_Timer(w);
      break;
    case TimerId::TmrAspettaRicopri:
      TmrAspettaRicopri_Timer(w);
      break;
    case TimerId::TmrRicopri:
      TmrRicopri_Timer(w);
      break;
    case TimerId::TmrAspettaElimina:
      TmrAspettaElimina_Timer(w);
      break;
    case TimerId::TmrElimina:
      TmrElimina_Timer(w);
      break;
    case TimerId::TmrRetro:
      TmrRetro_Timer(w);
      break;
    case TimerId::TmrEsci:
      TmrEsci_Timer(w);
      break;
  }
  update_focus(w);
}

void deliver_due_timers(Window& w, long long now, void (*set_now)(void*, long long), void* ctx) {
  while (!w.closed) {
    const std::optional<int64_t> deadline = w.timers.next_deadline();
    // Timers due later than now wait for a later call, and an empty queue also ends the loop.
    if (!deadline || *deadline > now) break;
    // Sets the clock to the deadline, so a timer due at 900 that is found at now 1000 runs with
    // the clock at 900.
    if (set_now) set_now(ctx, *deadline);
    const std::optional<TimerId> due = w.timers.take_due(*deadline);
    // Stops when nothing turned out to be due, so the loop cannot spin.
    if (!due) break;
    dispatch_timer(w, static_cast<int>(*due));
  }
  // Afterwards the clock goes back to now, unless a handler closed the window.
  if (set_now && !w.closed) set_now(ctx, now);
}

}  // namespace tramberla
