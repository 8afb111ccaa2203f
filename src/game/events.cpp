#include "audio/playlist.h"
#include "base/keys.h"
#include "engine/engine.h"
#include "game/game.h"
#include "game/keyboard.h"
#include "menu/menu.h"
#include "results/results.h"
#include "window/layout.h"
#include "window/text_box.h"
#include "window/window.h"

namespace tramberla {

bool clickable(const Window& w, int element) { return w.elements.shown(element) && w.elements.at(element).enabled; }

namespace {

void give_box_focus(Window& w) {
  if (w.box_has_focus) return;
  w.box_has_focus = true;
  w.caret = w.anchor = w.elements.at(w.ids.TxtGiocatore).caption.size();
}

}  // namespace

// The exit panel asks a question and covers the box: until it is answered
// the box neither takes the focus nor, if it has it, any key.
bool box_can_take_focus(const Window& w) {
  return clickable(w, w.ids.TxtGiocatore) && !w.elements.shown(w.ids.FraEsci);
}

bool box_takes_keys(const Window& w) { return w.box_has_focus && box_can_take_focus(w); }

void update_focus(Window& w) {
  if (w.box_has_focus && !clickable(w, w.ids.TxtGiocatore)) w.box_has_focus = false;
  // The input method drops what it was composing when the box stops taking text.
  if (!box_takes_keys(w)) w.preedit.clear();
}

void deliver_click(Window& w, std::optional<int> element) {
  // The mouse is back: the keyboard's marks go.
  w.cursor.shown = false;
  w.exit_choice.by_keys = false;
  if (resume_on_input(w)) return;
  const bool was_open = exit_question_open(w);
  if (!element) {
    Form_Click(w);
  } else {
    const Element& e = w.elements.at(*element);
    switch (click_handler(e)) {
      case ClickHandler::Card:
        ImgCarta_Click(w, slot_of_number(e.index));
        break;
      case ClickHandler::SideMenu:
        ImgClick_Click(w, e.index);
        break;
      case ClickHandler::ExitAnswer:
        lblEsci_Click(w, e.index);
        break;
      case ClickHandler::NameBox:
        give_box_focus(w);
        break;
      case ClickHandler::None:
        break;
    }
  }
  if (!was_open && exit_question_open(w)) exit_question_opened(w, false);
  update_focus(w);
}

void deliver_box_press(Window& w, size_t offset, int clicks, bool extend) {
  if (!box_can_take_focus(w)) return;
  give_box_focus(w);
  if (clicks >= 3) {
    text_box_select_all(w);
  } else if (clicks == 2) {
    text_box_select_word(w, offset);
  } else {
    text_box_place_caret(w, offset, extend);
  }
}

void deliver_box_drag(Window& w, size_t offset) {
  if (box_takes_keys(w)) text_box_place_caret(w, offset, true);
}

void deliver_key(Window& w, int key_code, int shift, Clipboard* clipboard) {
  // Esc still leaves the game at any moment: it resumes it and asks.
  if (resume_on_input(w) && key_code != keys::kEscape) return;
  if (voice_key(w, key_code, shift)) return;
  const bool was_open = exit_question_open(w);
  if (deliver_game_key(w, key_code, shift)) {
    // Taken by the table, a corner card or the exit question.
  } else if (box_takes_keys(w)) {
    text_box_key(w, key_code, shift, clipboard);
    TxtGiocatore_KeyDown(w, key_code, shift);
    // The rules promise that Esc leaves the game at any moment, so the window
    // sees it even while the name box has the keyboard.
    if (key_code == keys::kEscape) Form_KeyDown(w, key_code, shift);
  } else {
    // Tab walks into the window's only field, selecting it as fields are
    // when tabbed into. Enter, which the instruction asks for, gives the
    // box the focus too, so that a second Enter starts the game.
    if ((key_code == keys::kTab || key_code == keys::kEnter) && !(shift & keys::kAlt) && !w.box_has_focus &&
        box_can_take_focus(w)) {
      give_box_focus(w);
      if (key_code == keys::kTab) text_box_select_all(w);
    }
    Form_KeyDown(w, key_code, shift);
  }
  if (!was_open && exit_question_open(w)) exit_question_opened(w, true);
  update_focus(w);
}

bool deliver_text(Window& w, std::string_view utf8) {
  if (!box_takes_keys(w)) return false;
  w.preedit.clear();  // typed text ends the composition
  text_box_insert(w, utf8);
  return true;
}

bool deliver_composition(Window& w, std::string_view utf8) {
  if (!box_takes_keys(w)) return false;
  text_box_compose(w, utf8);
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
      TmrElimina_Timer(w, FinePartita);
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

void deliver_close(Window& w) {
  // The exit is confirmed already: a close during the farewell only cuts it short.
  if (w.timers.running(TimerId::TmrEsci)) TmrEsci_Timer(w);
  w.closed = true;
}

void deliver_due_timers(Window& w, long long now, void (*set_now)(void*, long long), void* ctx) {
  while (!w.closed) {
    const std::optional<int64_t> deadline = w.timers.next_deadline();
    if (!deadline || *deadline > now) break;
    if (set_now) set_now(ctx, *deadline);
    const std::optional<TimerId> due = w.timers.take_due(*deadline);
    if (!due) break;
    dispatch_timer(w, static_cast<int>(*due));
  }
  if (set_now && !w.closed) set_now(ctx, now);
}

}  // namespace tramberla
