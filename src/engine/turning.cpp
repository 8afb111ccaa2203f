/*
 * Runs the timers that follow a closed attempt. A short waiting timer hands over to a stepping
 * timer, which turns back or removes one of the attempt's cards per tick, in the order they were
 * turned. After the last card it clears the attempt and reopens the table; the last removal ends
 * the game instead.
 */
#include "audio/playlist.h"
#include "audio/sounds.h"
#include "engine/engine.h"
#include "window/window.h"

namespace tramberla {
namespace {

// Both runs, turning back and removal, end the attempt the same way.
void end_run(Attempt& a) {
  // After this reset the next click counts as an attempt's first card again.
  a.slots.fill(kNoSlot);
  a.done = 0;
  a.turned = 0;
  a.on_table = 0;
}

void end_game(Window& w, void (*rank_game)(Window&)) {
  if (w.music_on()) stop_playlist(w);
  w.clock.running = false;
  w.stop_timer(TimerId::TmrTempo);
  w.table.open = false;
  w.hide(w.ids.FraRegole);
  // The clock is already stopped here, so ranking sees the game's final seconds.
  rank_game(w);
  w.show(w.ids.FraClassifica);
  w.show(w.ids.FraCasella);
  w.set_caption(w.ids.lblScritteVarie[2], kShowRules);
  for (int id : start_screen_elements(w.ids)) w.show(id);
}

}  // namespace

void TmrAspettaRicopri_Timer(Window& w) {
  w.stop_timer(TimerId::TmrAspettaRicopri);
  w.start_timer(TimerId::TmrRicopri);
}

void TmrAspettaElimina_Timer(Window& w) {
  w.stop_timer(TimerId::TmrAspettaElimina);
  w.start_timer(TimerId::TmrElimina);
}

void TmrRicopri_Timer(Window& w) {
  Attempt& a = w.attempt;
  // done counts the cards handled so far and indexes the next one in turning order.
  const int slot = a.slots[a.done];
  a.done += 1;
  w.table.slots[slot].face_up = false;
  w.set_picture(w.card_picture(slot), w.card_back_path(w.back));
  // on_table is 2 or 3, as the click that closed the table set it.
  if (a.done == a.on_table) {
    w.stop_timer(TimerId::TmrRicopri);
    end_run(a);
    w.table.open = true;
  }
  if (w.sound_on()) SuonaCarta(w);
}

void TmrElimina_Timer(Window& w, void (*rank_game)(Window&)) {
  Attempt& a = w.attempt;
  const int slot = a.slots[a.done];
  a.done += 1;
  w.table.slots[slot].face_up = false;
  w.hide(w.card_picture(slot));
  w.set_picture(w.card_picture(slot), "");
  w.hide(w.card_frame(slot));
  if (a.done == a.on_table) {
    w.stop_timer(TimerId::TmrElimina);
    end_run(a);
    w.table.triples_removed += 1;
    // Each triple removed reopens the table, until kArticles of them end the game.
    if (w.table.triples_removed != kArticles) {
      w.table.open = true;
    } else {
      end_game(w, rank_game);
    }
  }
  if (w.sound_on()) SuonaVia(w);
}

// This tick runs once per period, so the count grows by one every 1000 ms.
void TmrTempo_Timer(Window& w) { w.clock.seconds += 1; }

}  // namespace tramberla
