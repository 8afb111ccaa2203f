#include "audio/sounds.h"
#include "engine/engine.h"
#include "window/window.h"

namespace tramberla {

void cmdAvvia_Click(Window& w) {
  w.deal.drawn.fill(false);
  cmdScegli6_Click(w);
}

// One draw per repetition; a repeated article is simply drawn again.
void cmdScegli6_Click(Window& w) {
  Deal& d = w.deal;
  for (;;) {
    const int card = random_index(w, kDeck);
    if (d.drawn[card]) continue;
    d.drawn[card] = true;
    if (d.articles_drawn != kArticles) {
      d.copies[d.articles_drawn].card = card;
      d.articles_drawn += 1;
      continue;
    }
    // The seventh distinct draw only closes the choice: it is marked but not
    // used, exactly like every further repetition would be.
    d.articles_drawn = 0;
    for (int i = 0; i < kArticles; ++i) {
      d.copies[kArticles + i].card = d.copies[i].card;
      d.copies[2 * kArticles + i].card = d.copies[i].card;
    }
    break;
  }
  cmdDistribuisci_Click(w);
}

// The slots are filled in order, each with a copy drawn among those not laid
// yet; the deal ends at the first draw after the last slot is filled.
void cmdDistribuisci_Click(Window& w) {
  Deal& d = w.deal;
  for (;;) {
    Deal::Copy& copy = d.copies[random_index(w, kSlots)];
    if (!copy.placed) {
      copy.placed = true;
      w.table.slots[d.slots_filled].card = copy.card;
      d.slots_filled += 1;
      continue;
    }
    if (d.slots_filled == kSlots) {
      d.slots_filled = 0;
      for (Deal::Copy& c : d.copies) c.placed = false;
      return;
    }
  }
}

void TmrDistribuisci_Timer(Window& w) {
  Deal& d = w.deal;
  const int slot = d.slots_shown;
  d.slots_shown += 1;
  w.show(w.card_frame(slot));
  w.show(w.card_picture(slot));
  if (w.sound_on()) SuonaMazzo(w);
  if (d.slots_shown == kSlots) {
    if (w.sound_on()) SuonaCanale(w, NumeroCasuale(w, 2) == 1 ? kChannelGioca1 : kChannelGioca2);
    d.slots_shown = 0;
    w.table.open = true;
    w.stop_timer(TimerId::TmrDistribuisci);
  }
}

}  // namespace tramberla
