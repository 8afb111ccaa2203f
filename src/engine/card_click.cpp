/*
 * Turns the clicked card face up, doubles and charges that slot's price, and records the card in
 * the current attempt. Depending on how many cards the attempt holds, it then waits for more or
 * closes the table and starts a timer to turn the cards back or remove them.
 */
#include "audio/sounds.h"
#include "engine/engine.h"
#include "speech/speech.h"
#include "speech/words.h"
#include "window/window.h"

namespace tramberla {

void ImgCarta_Click(Window& w, int slot) {
  Table::Slot& here = w.table.slots[slot];
  // A closed table or a card already face up only plays the tick.
  if (!w.table.open || here.face_up) {
    if (w.sound_on()) SuonaCanale(w, kChannelTic);
    return;
  }
  here.face_up = true;
  // The game's first turned card starts the seconds clock.
  if (!w.clock.running) {
    w.clock.running = true;
    w.start_timer(TimerId::TmrTempo);
  }
  Attempt& a = w.attempt;
  const int nth = a.turned;  // 0: the attempt's first card
  a.turned += 1;
  w.set_picture(w.card_picture(slot), face_path(w, here.card));
  a.slots[nth] = slot;
  // A level of 5 charges 10 and becomes 10, so the next click on that slot charges 20.
  const double price = 2 * w.money.price_level[slot];
  w.money.price_level[slot] = price;
  w.money.spent += price;

  const bool sound = w.sound_on();
  if (nth == 0) {
    a.first_card = here.card;
    if (sound) SuonaCarta(w);
  } else if (nth == 1) {
    // A second matching card leaves the table open for a third; a mismatch turns back both.
    if (here.card == a.first_card) {
      if (sound) SuonaSi2(w);
    } else {
      w.table.open = false;
      a.on_table = 2;
      w.start_timer(TimerId::TmrAspettaRicopri);
      if (sound) SuonaCarta(w);
    }
  } else if (here.card == a.first_card) {
    a.on_table = 3;
    w.table.open = false;
    w.start_timer(TimerId::TmrAspettaElimina);
    if (sound) SuonaSi1(w);
  } else {
    w.table.open = false;
    a.on_table = 3;
    w.start_timer(TimerId::TmrAspettaRicopri);
    if (sound) SuonaNo(w);
  }
  w.voice_slot = slot;
  say(w, turned_words(w, slot));
}

}  // namespace tramberla
