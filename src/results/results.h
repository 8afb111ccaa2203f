// The leaderboards, their file and the ranking of a finished game.
#pragma once

#include <optional>
#include <string>

namespace tramberla {

struct Window;

// Reads the two tables; FatalError naming the file when it ends early or
// when a cell of Euro or seconds is no number, so that the player learns it
// before playing a game that could not be ranked.
void CaricaClassifica(Window& w);
void SalvaClassifica(Window& w);
void FinePartita(Window& w);

inline constexpr const char* kLeaderboardFile = "Tramberla/Dati/Classifica.txt";

// A leaderboard number as text, read with the decimal comma; nullopt when
// the text is no finite number. Start-up and the ranking both read the file
// through it, so a file that opens is a file that ranks.
std::optional<double> read_leaderboard_number(const std::string& text);
// The same, with FatalError naming the leaderboard file when the text is no
// number.
double leaderboard_number(const Window& w, const std::string& text);

}  // namespace tramberla
