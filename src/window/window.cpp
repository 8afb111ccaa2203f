/*
 * Implements the window's shared helpers. The leaderboard view turns a column and row into a label
 * id and reads or writes that label. The constructor builds the design layout and starts the
 * splash timer. The switch queries read their state back from captions and colours, and the
 * setters write an element only when the value differs.
 */
#include "window/window.h"

#include "window/layout.h"

namespace tramberla {

void LeaderboardTables::set_text(Column column, int row, const std::string& text) {
  elements_.edit(id(column, row)).caption = text;
}

void LeaderboardTables::set_colors(Column column, int row, Rgb back, Rgb fore) {
  Element& e = elements_.edit(id(column, row));
  e.back = back;
  e.fore = fore;
}

// The trailing return covers a column value outside the enum, which gets the Time label.
int LeaderboardTables::id(Column column, int row) const {
  switch (column) {
    case NomeCosto:
      return ids_.lblNomeCosto[row];
    case Costo:
      return ids_.lblCosto[row];
    case NomeTempo:
      return ids_.lblNomeTempo[row];
    case Time:
      return ids_.lblTime[row];
  }
  return ids_.lblTime[row];
}

// tables holds references to elements and ids, which are declared before it in Window and so exist
// first; the ids build_design_layout fills in afterwards are seen through those references.
Window::Window(const Platform& p) : platform(p), tables(elements, ids) {
  build_design_layout(*this);
  // The splash timer runs from the moment the window exists, before start-up.
  timers.start(TimerId::TmrSplash, platform.clock->now_ms());
}

std::vector<int> start_screen_elements(const ElementIds& ids) {
  // The order is lblScritteVarie 0..3, six corner frame and picture pairs, lblScritteVarie[8],
  // then ImgClick 1..4, skipping its unused slot 0.
  std::vector<int> list(ids.lblScritteVarie.begin(), ids.lblScritteVarie.begin() + 4);
  for (int i = 0; i < 6; ++i) {
    list.push_back(ids.ShpIniziale[i]);
    list.push_back(ids.ImgIniziale[i]);
  }
  list.push_back(ids.lblScritteVarie[8]);
  list.insert(list.end(), ids.ImgClick.begin() + 1, ids.ImgClick.end());
  return list;
}

// Any caption other than kAudioOn counts as sound off; music_on below works the same way.
bool Window::sound_on() const { return elements.at(ids.lblScritteVarie[0]).caption == kAudioOn; }

bool Window::music_on() const { return elements.at(ids.lblScritteVarie[1]).caption == kMusicOn; }

// Any caption but the one that brings the leaderboards back counts as
// leaderboards shown, as the button does.
bool Window::rules_shown() const { return elements.at(ids.lblScritteVarie[2]).caption == kShowLeaderboards; }

// Down means a blue back colour; any other colour counts as up.
bool Window::exit_button_down() const { return elements.at(ids.lblScritteVarie[3]).back == colors::kBlue; }

void Window::show(int id, bool visible) {
  // Each setter reads through at() and reaches edit() only when the value actually changes.
  if (elements.at(id).visible != visible) elements.edit(id).visible = visible;
}

void Window::set_caption(int id, std::string_view caption) {
  if (elements.at(id).caption != caption) elements.edit(id).caption = std::string(caption);
}

void Window::set_back(int id, Rgb color) {
  if (elements.at(id).back != color) elements.edit(id).back = color;
}

void Window::set_fore(int id, Rgb color) {
  if (elements.at(id).fore != color) elements.edit(id).fore = color;
}

// An empty path skips loading and just clears the picture. In both cases the built-in image is
// reset to None.
void Window::set_picture(int id, const std::string& path) {
  if (!path.empty()) platform.pictures->load(path);
  Element& e = elements.edit(id);
  e.picture = path;
  e.builtin = BuiltinImage::None;
}

std::string Window::card_back_path(CardBack colour) const {
  // Only Red picks the red back; any other colour gets the blue one.
  return data_path(colour == CardBack::Red ? "Tramberla/Carte/Dorso Rosso.jpg" : "Tramberla/Carte/Dorso Blu.jpg");
}

int NumeroCasuale(Window& w, int n) {
  // Each call advances the window's generator and mixes its value with the clock's current minute
  // and second.
  const TimeOfDay t = w.platform.clock->time_of_day();
  return numero_casuale(n, w.random.next(), t.minute, t.second);
}

}  // namespace tramberla
