// The leaderboards, their file, the ranking of a finished game and the name
// entry that starts a game.
#pragma once

#include <string>

namespace tramberla {

struct Window;

void CaricaClassifica(Window& w);
void SalvaClassifica(Window& w);
void FinePartita(Window& w);

// Enter in the name box starts a game; every other key is left to the box.
void TxtGiocatore_KeyDown(Window& w, int key_code, int shift);

inline constexpr const char* kLeaderboardFile = "Tramberla/Dati/Classifica.txt";

// A leaderboard number as text, read with the decimal comma; FatalError
// naming the leaderboard file when the text is no number.
double leaderboard_number(const Window& w, const std::string& text);

}  // namespace tramberla
