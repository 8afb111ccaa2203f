/*
 * Builds the Italian sentences the voice says from the table's slots, the attempt under way, the
 * money and the leaderboard places. Slots are named by row and column of a grid six wide. A slot
 * counts as holding a card only while its card is set and its picture is visible.
 */
#include "speech/words.h"

#include <array>

#include "base/number_text.h"
#include "window/window.h"

namespace tramberla {
namespace {

// The deck's articles, card 0 first: the names on the pictures'
// ribbons (tools/gen_images.py draws them).
constexpr std::array<std::string_view, kDeck> kArticleNames = {
    "Mela",         "Banana",    "Uva",       "Anguria",    "Limone",   "Pera",     "Ciliegie", "Fragola",
    "Ananas",       "Carota",    "Melanzana", "Pannocchia", "Broccolo", "Fungo",    "Aglio",    "Patata",
    "Pane",         "Formaggio", "Pesce",     "Gambero",    "Miele",    "Vino",     "Olive",    "Ombrello",
    "Cappello",     "Scarpa",    "Guanti",    "Calzini",    "Vestito",  "Martello", "Chiave",   "Forbici",
    "Orsacchiotto", "Aquilone",  "Pallone",   "Candela",    "Sveglia",  "Scopa",    "Girasole", "Bilancia",
};

constexpr std::array<std::string_view, 10> kOrdinals = {"primo", "secondo", "terzo",  "quarto", "quinto",
                                                        "sesto", "settimo", "ottavo", "nono",   "decimo"};

std::string place_words(std::string_view table, int place) {
  std::string words = "Classifica " + std::string(table) + ": ";
  // Places 1..10 take an ordinal; 11, or any other value, reads fuori classifica.
  if (place >= 1 && place <= 10) return words + std::string(kOrdinals[static_cast<size_t>(place - 1)]) + " posto.";
  return words + "fuori classifica.";
}

std::string where(int slot) {
  // With six slots to a row, slot 8 gives riga 2, colonna 3.
  return "riga " + std::to_string(slot / 6 + 1) + ", colonna " + std::to_string(slot % 6 + 1);
}

// A card lies there: its picture is on the table.
bool card_lies(const Window& w, int slot) {
  return w.table.slots[slot].card != kNoCard && w.elements.at(w.card_picture(slot)).visible;
}

}  // namespace

std::string_view article_name(int card) {
  // Any card outside 0..39, kNoCard included, gets the words for an unknown card instead of an
  // index into the table.
  if (card < 0 || card >= kDeck) return "carta sconosciuta";
  return kArticleNames[static_cast<size_t>(card)];
}

std::string slot_words(const Window& w, int slot) {
  const Table::Slot& s = w.table.slots[slot];
  if (!card_lies(w, slot)) return where(slot) + ", vuota";
  return where(slot) + ", " + (s.face_up ? std::string(article_name(s.card)) : "coperta");
}

std::string price_words(const Window& w, int slot) {
  if (!card_lies(w, slot)) return where(slot) + ": nessuna carta";
  if (w.table.slots[slot].face_up) return where(slot) + ": carta già scoperta";
  // The click doubles the level, so the price spoken is twice the level: the starting 0.5 gives 1
  // Euro, and after one accepted click the level 1 gives 2.
  return where(slot) + ": il prossimo click costa " + format_number(2 * w.money.price_level[slot]) + " Euro";
}

std::string turned_words(const Window& w, int slot) {
  const int card = w.table.slots[slot].card;
  const Attempt& a = w.attempt;
  // A triple needs all three clicks of the attempt made, with each of their slots holding the same
  // card as this one.
  bool triple = a.turned == kCopiesPerArticle;
  for (int k = 0; triple && k < kCopiesPerArticle; ++k) {
    triple = a.slots[static_cast<size_t>(k)] != kNoSlot && w.table.slots[a.slots[static_cast<size_t>(k)]].card == card;
  }
  return std::string(article_name(card)) + (triple ? ", tris completato" : "");
}

std::string result_words(std::string_view result_line, int cost_place, int time_place) {
  return std::string(result_line) + " " + place_words("degli Euro", cost_place) + " " +
         place_words("dei Secondi", time_place);
}

std::string voice_words(bool on) { return on ? "Voce: Sì" : "Voce: No"; }

}  // namespace tramberla
