// What the game says, in Italian, built from its state: pure functions, so
// that every sentence can be checked without a voice.
#pragma once

#include <string>
#include <string_view>

namespace tramberla {

struct Window;

// The name of the article on card 0..39, as its picture's ribbon reads.
std::string_view article_name(int card);

// Slot 0..17 as the player meets it: "riga 2, colonna 3, coperta"; the
// article's name in place of "coperta" while it lies face up; "vuota" where
// no card lies (before the deal, or once its triple left the table).
std::string slot_words(const Window& w, int slot);
// What the next click on slot 0..17 would cost: "riga 2, colonna 3: il
// prossimo click costa 2 Euro"; a face-up card or an empty place costs
// nothing, and says why.
std::string price_words(const Window& w, int slot);
// The card just turned on slot 0..17: its article, and the triple when it
// completed one ("Mela, tris completato").
std::string turned_words(const Window& w, int slot);
// The result line as the leaderboards panel shows it, and where the game
// went in each table (1..10, 11 for nowhere).
std::string result_words(std::string_view result_line, int cost_place, int time_place);
// The voice's own switch, in the words of the other two ("Audio: Sì").
std::string voice_words(bool on);

}  // namespace tramberla
