// The game's only window: it owns every piece of state for the whole run and
// is what every handler works on.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/elements.h"
#include "base/platform.h"
#include "base/random_draw.h"
#include "base/timers.h"
#include "window/game_state.h"
#include "window/keyboard_cursor.h"

namespace tramberla {

inline constexpr int kBoardRows = 12;  // 0 header, 1..10 entries, 11 scratch

// The switches keep their state in what the player sees, as the settings
// file does: the captions of the two sound switches, the caption of the
// button that swaps the rules and the leaderboards (it names the panel a
// press brings back), and the colour of the exit button.
inline constexpr std::string_view kAudioOn = "Audio: Sì";
inline constexpr std::string_view kAudioOff = "Audio: No";
inline constexpr std::string_view kMusicOn = "Musiche: Sì";
inline constexpr std::string_view kMusicOff = "Musiche: No";
inline constexpr std::string_view kShowRules = "Regole";
inline constexpr std::string_view kShowLeaderboards = "Classifiche";

// No element: what an id holds until the layout sets it, and what the
// unused first slot of an array counted from 1 keeps.
inline constexpr int kNoElement = -1;

template <size_t N>
constexpr std::array<int, N> no_elements() {
  std::array<int, N> ids{};
  ids.fill(kNoElement);
  return ids;
}

// Ids of the elements the logic works with, resolved once.
struct ElementIds {
  int FraSplash = kNoElement, FraRegole = kNoElement, FraClassifica = kNoElement, FraEsci = kNoElement,
      FraCasella = kNoElement;
  int ImgSplash = kNoElement;
  std::array<int, 13> lblScritteVarie = no_elements<13>();
  std::array<int, 6> ShpIniziale = no_elements<6>(), ImgIniziale = no_elements<6>();
  std::array<int, 5> ImgClick = no_elements<5>();  // [1..4]
  std::array<int, kSlots + 1> ShpCarta = no_elements<kSlots + 1>(),
                              ImgCarta = no_elements<kSlots + 1>();  // [1..18]
  std::array<int, kBoardRows> lblNomeCosto = no_elements<kBoardRows>(), lblCosto = no_elements<kBoardRows>(),
                              lblNomeTempo = no_elements<kBoardRows>(), lblTime = no_elements<kBoardRows>();
  std::array<int, 11> lblPosizione = no_elements<11>();
  int lblRisultatoProva = kNoElement;
  int TxtGiocatore = kNoElement;
  std::array<int, 2> lblEsci = no_elements<2>();
  int ImgZv = kNoElement, ShpRiquadro = kNoElement;
  // The cover of a paused game and its two lines.
  int FraPausa = kNoElement;
  std::array<int, 2> lblPausa = no_elements<2>();
};

// What the start screen shows around the leaderboards and a game hides: the
// four switches with their captions, the six corner cards and the corner
// credit.
std::vector<int> start_screen_elements(const ElementIds& ids);

// The two top-ten tables. Their cells are the captions and colours of the
// labels on the leaderboards panel, so this is a view, not a copy.
class LeaderboardTables {
 public:
  enum Column { NomeCosto, Costo, NomeTempo, Time };
  LeaderboardTables(ElementTable& elements, const ElementIds& ids) : elements_(elements), ids_(ids) {}

  const std::string& text(Column column, int row) const { return elements_.at(id(column, row)).caption; }
  void set_text(Column column, int row, const std::string& text);
  void set_colors(Column column, int row, Rgb back, Rgb fore);
  int id(Column column, int row) const;

 private:
  ElementTable& elements_;
  const ElementIds& ids_;
};

struct Window {
  explicit Window(const Platform& platform);
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Platform platform;
  ElementTable elements;
  ElementIds ids;
  // The game (window/game_state.h).
  Deal deal;
  Table table;
  Attempt attempt;
  GameClock clock;
  Money money;
  CardBack back = CardBack::Red;  // drawn at start-up, turned over by every new game
  std::string data_root;          // in front of every data path; empty: the working folder
  Playlist playlist;

  LeaderboardTables tables;
  TimerSet timers;
  std::array<std::string, kChannels> channel_files;  // mmcAudio(0..52) file names
  RandomSource random;

  bool box_has_focus = false;  // TxtGiocatore holds the keyboard focus
  size_t caret = 0;            // byte offset into the box's text
  size_t anchor = 0;           // the selection's other end; at the caret when nothing is selected
  std::string preedit;         // the input method's composition, shown at the caret
  // How the front end shows the box: pixels of text scrolled out at its left
  // (only the front end can measure the text), and the caret's blink.
  int box_scroll = 0;
  bool caret_blinked_off = false;
  KeyboardCursor cursor;
  ExitChoice exit_choice;
  bool closed = false;  // the window was unloaded: the program ends
  // The player went to another window (or minimised the game's) during a
  // game, which stands still until the player clicks or presses a key.
  bool paused = false;
  // Speech (speech/speech.h): whether the game speaks, whether it did when
  // the run started (an unchanged choice writes no file), and the slot it
  // spoke of last, which a request for the price is about.
  bool voice_on = false;
  bool voice_on_at_start = false;
  int voice_slot = kNoSlot;
  // What start-up could not do but played on without, for the player.
  std::string startup_notice;

  // Shortcuts the handlers share.
  bool sound_on() const;
  bool music_on() const;
  // The rules panel stands where the leaderboards were.
  bool rules_shown() const;
  // The exit button was pressed and its panel is up.
  bool exit_button_down() const;
  std::string data_path(std::string_view relative) const { return data_root + std::string(relative); }
  void start_timer(TimerId id) { timers.start(id, platform.clock->now_ms()); }
  void stop_timer(TimerId id) { timers.stop(id); }
  void show(int id, bool visible = true);
  void hide(int id) { show(id, false); }
  void set_caption(int id, std::string_view caption);
  void set_back(int id, Rgb color);
  void set_fore(int id, Rgb color);
  // Loads the picture file (stopping the program if it cannot) and shows it
  // in the element; an empty path clears the picture.
  void set_picture(int id, const std::string& path);
  // The picture of the card back of the given colour.
  std::string card_back_path(CardBack colour) const;
  // The window's elements of slot 0..17.
  int card_picture(int slot) const { return ids.ImgCarta[slot_number(slot)]; }
  int card_frame(int slot) const { return ids.ShpCarta[slot_number(slot)]; }
};

// A whole number 1..n from the window's generator and the clock's minute and
// second.
int NumeroCasuale(Window& w, int n);
// The same draw counted from 0: a whole number 0..n-1.
inline int random_index(Window& w, int n) { return NumeroCasuale(w, n) - 1; }

// Every relative path names folders with this separator.
inline constexpr std::string_view kDati = "Tramberla/Dati/";
inline constexpr std::string_view kCarte = "Tramberla/Carte/";

}  // namespace tramberla
