// The variables of the game engine and of the playlist. The window keeps
// them for the whole run; they are never saved. Fields keep the names of the
// hidden labels that hold them, so that the rules read the same everywhere.
#pragma once

#include <array>
#include <string>

namespace tramberla {

inline constexpr int kSlots = 18;
inline constexpr int kDeck = 40;
inline constexpr int kArticles = 6;
inline constexpr int kTunes = 17;

struct MarkedNumber {
  int value = 0;
  bool mark = false;
};

struct GameState {
  std::array<bool, kDeck + 1> lblNumero{};           // [1..40] marks: drawn already
  std::array<MarkedNumber, kSlots + 1> lblScelti{};  // [0].value: articles drawn so far
  std::array<MarkedNumber, kSlots + 1> lblCarta{};   // [0].value: slots filled so far
  // [0]: Euro spent in the game; [1..18]: price level of the slot.
  std::array<double, kSlots + 1> lblPrezzo = [] {
    std::array<double, kSlots + 1> p{};
    for (int s = 1; s <= kSlots; ++s) p[s] = 0.5;
    return p;
  }();
  MarkedNumber lblTempo;          // seconds; mark: the clock runs in this game
  int lblNClick = 0;              // cards turned in the current attempt
  std::array<int, 4> lblClick{};  // [1..3] slots of the attempt, 0 when empty
  int lblPrimoClick = 0;          // CardNumber of the attempt's first card, 0 when empty
  bool lblPuoiGiocare = false;    // "Sì" / "No"
  int lblSulTavolo = 0;           // 2 or 3; 0 when empty
  int lblRicopri = 0;
  int lblTrisRisolti = 0;
  int lblDistribuisci = 0;
  std::string lblDorso;  // "R" red backs, anything else blue
  std::string lblDir;    // the data root, empty for the working directory

  // The playlist.
  std::array<bool, kTunes + 1> lblMusica{};  // [1..17] marks: tune placed
  int lblMusica0 = 0;                        // tunes placed by the shuffle
  std::array<int, kTunes + 1> lblScelte{};   // [0] position now; [1..17] tune, 0 when empty
  int lblDurata = -1;                        // seconds left; -1 when empty
};

}  // namespace tramberla
