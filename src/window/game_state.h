// What a game is played on: the deal, the table, the attempt under way, the
// clock, the money, the card backs, the data root and the playlist. The
// window keeps them for the whole run; they are never saved.
//
// Inside the program everything counts from 0: a slot is 0..17, a card
// 0..39, a tune 0..16, a playlist position 0..16. The numbers the player and
// the files see count from 1 (slot 1..18 in the window's element indices and
// in the driver's answers, card "01.jpg".."40.jpg", tune "01.mid".."17.mid"):
// the helpers below turn one into the other, where the numbers come in or go
// out, and nowhere else.
//
// Glossary: the game's rules and the driver's language name each variable
// after a hidden label of the window (lblPrezzo, lblCarta, ...), counted
// from 1 or with a count in its slot 0. Here is where each one lives (all on
// Window), counted from 0:
//
//   lblNumero(1..40) mark      deal.drawn[card]
//   lblScelti(0)               deal.articles_drawn
//   lblScelti(1..18)           deal.copies[0..17].card, .placed (the mark)
//   lblCarta(0)                deal.slots_filled
//   lblDistribuisci            deal.slots_shown
//   lblCarta(1..18)            table.slots[slot].card, .face_up (the mark)
//   lblPuoiGiocare             table.open ("Sì": true)
//   lblTrisRisolti             table.triples_removed
//   lblNClick                  attempt.turned
//   lblClick(1..3)             attempt.slots[0..2]
//   lblPrimoClick              attempt.first_card
//   lblSulTavolo               attempt.on_table (0: empty)
//   lblRicopri                 attempt.done
//   lblTempo, its mark         clock.seconds, clock.running
//   lblPrezzo(0)               money.spent
//   lblPrezzo(1..18)           money.price_level[slot]
//   lblDorso                   back (CardBack::Red for "R")
//   lblDir                     data_root
//   lblMusica(0)               playlist.placed_count
//   lblMusica(1..17) mark      playlist.placed[tune]
//   lblScelte(0)               playlist.position (0 for kNotStarted, else position + 1)
//   lblScelte(1..17)           playlist.order[position]
//   lblDurata                  playlist.seconds_left (nullopt: empty)
#pragma once

#include <array>
#include <optional>
#include <string>

namespace tramberla {

inline constexpr int kSlots = 18;
inline constexpr int kDeck = 40;
inline constexpr int kArticles = 6;
inline constexpr int kCopiesPerArticle = 3;
inline constexpr int kTunes = 17;

// None: an empty card, slot or tune field.
inline constexpr int kNoCard = -1;
inline constexpr int kNoSlot = -1;
inline constexpr int kNoTune = -1;

// Slot s (0..17) is the window's ImgCarta(s + 1) and ShpCarta(s + 1), and
// the slot number the driver speaks of.
constexpr int slot_number(int slot) { return slot + 1; }
constexpr int slot_of_number(int number) { return number - 1; }
// Card c (0..39) shows the picture numbered c + 1.
constexpr int card_number(int card) { return card + 1; }
constexpr int card_of_number(int number) { return number - 1; }
// Tune t (0..16) is the file numbered t + 1.
constexpr int tune_number(int tune) { return tune + 1; }
constexpr int tune_of_number(int number) { return number - 1; }

// Choosing the six articles and laying their eighteen copies out.
struct Deal {
  struct Copy {
    int card = kNoCard;
    bool placed = false;  // laid on the table in the deal under way
  };
  std::array<bool, kDeck> drawn{};  // the card was drawn as an article already
  int articles_drawn = 0;           // while drawing; back to 0 once the six are in
  // The six articles in the order drawn, then the same six twice again, so
  // that every article has its three copies.
  std::array<Copy, kSlots> copies{};
  int slots_filled = 0;  // while laying the copies out; back to 0 once all lie
  int slots_shown = 0;   // by the dealing animation; back to 0 after the last
};

// The eighteen places on the table and whether it takes clicks.
struct Table {
  struct Slot {
    int card = kNoCard;    // the card that lies there
    bool face_up = false;  // turned by a click, not yet turned back or removed
  };
  std::array<Slot, kSlots> slots{};
  bool open = false;  // card clicks are accepted
  int triples_removed = 0;
};

// Up to three clicks that try to turn the three copies of one article in a
// row; once it ended, the run that turns its cards back or removes them.
struct Attempt {
  int turned = 0;                                                          // cards turned in it
  std::array<int, kCopiesPerArticle> slots = {kNoSlot, kNoSlot, kNoSlot};  // in click order
  int first_card = kNoCard;
  int on_table = 0;  // once it ended: its 2 or 3 cards to turn back or remove
  int done = 0;      // of those, turned back or removed so far
};

// The game clock.
struct GameClock {
  int seconds = 0;
  bool running = false;  // started by this game's first accepted click
};

inline constexpr double kStartingPriceLevel = 0.5;

struct Money {
  double spent = 0;  // Euro, in this game
  // Doubled at every accepted click on the slot: the doubled level is what
  // that click costs.
  std::array<double, kSlots> price_level = [] {
    std::array<double, kSlots> p{};
    p.fill(kStartingPriceLevel);
    return p;
  }();
};

enum class CardBack { Red, Blue };

// The shuffled order of the tunes and where it stands.
struct Playlist {
  static constexpr int kNotStarted = -1;
  std::array<bool, kTunes> placed{};  // the tune has its position already
  int placed_count = 0;
  std::array<int, kTunes> order = [] {
    std::array<int, kTunes> o{};
    o.fill(kNoTune);
    return o;
  }();
  int position = kNotStarted;  // of the tune playing, or of the last one started
  std::optional<int> seconds_left;
};

}  // namespace tramberla
