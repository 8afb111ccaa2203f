// Captions at every screen size: one-line captions keep one line and one
// size per column and end a cut caption with an ellipsis; wrapped texts
// keep their last line; the credit stays on its blackboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.h"
#include "sdl/drawing/geometry.h"
#include "sdl/text/caption_fit.h"
#include "sdl_scene.h"

namespace tramberla::sdl::test {
namespace {

// --- Cutting a caption to a width -------------------------------------

// Ten pixels for each character, whatever its number of bytes.
int ten_per_character(std::string_view text) {
  int n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return 10 * n;
}

struct CutCase {
  const char* text;
  int max_width;
  const char* shown;
};

TEST(CutToWidth, KeepsWhatFitsAndEndsWithAnEllipsis) {
  const CutCase cases[] = {
      {"Giocatore", 90, "Giocatore"},  // fits exactly
      {"Supercalifragilistichespiralidoso", 60, "Super\u2026"},
      {"\u00c0ngela Per\u00f9 \u00e8 qui", 60, "\u00c0ngel\u2026"},  // two-byte letters stay whole
      {"\u00e8\u00e8\u00e8\u00e8\u00e8", 35, "\u00e8\u00e8\u2026"},
      {"Maria Grazia", 70, "Maria\u2026"},               // no blank before the ellipsis
      {"\u20ac\u20ac\u20ac\u20ac", 25, "\u20ac\u2026"},  // three-byte characters
      {"Pe\u0301rez", 35, "P\u2026"},                    // not "Pe…": the e goes with the accent typed after it
      {"Zelvotto", 9, ""},                               // not even the ellipsis fits
  };
  for (const CutCase& c : cases) {
    EXPECT_EQ(cut_to_width(c.text, c.max_width, ten_per_character), c.shown) << c.text << " in " << c.max_width;
  }
}

TEST(CutToWidth, ABeginningOfALongerCaptionEndsWithTheEllipsisEvenWhenItFits) {
  EXPECT_EQ(cut_to_width("Anna", 100, ten_per_character, true), "Anna\u2026");
  EXPECT_EQ(cut_to_width("Anna Maria", 60, ten_per_character, true), "Anna\u2026");
}

TEST(VisibleBeginning, StopsWhereNoBoxCouldShowMore) {
  const std::string million(1'000'000, 'x');
  const std::string_view seen = visible_beginning(million, 200);
  EXPECT_LT(seen.size(), 2000u);
  EXPECT_GE(seen.size(), 200u) << "at least a character for every pixel";
  EXPECT_GT(visible_beginning(million, 200, 10).size(), seen.size()) << "more lines, more text";
  EXPECT_EQ(visible_beginning("Giocatore", 200), "Giocatore");
  // Never inside a character.
  std::string accents;
  for (int i = 0; i < 5000; ++i) accents += "\u00e8";
  const std::string_view cut = visible_beginning(accents, 100);
  EXPECT_EQ(cut.size() % 2, 0u);
}

// --- What the layout makes one-line ---------------------------------------

TEST(OneLineCaptions, CellsTitlesAndButtonsKeepOneLineLongTextsWrap) {
  Scene s({1024, 768});
  const ElementIds& ids = s.window().ids;
  struct Expect {
    int id;
    bool one_line;
    const char* what;
  };
  const Expect cases[] = {
      {ids.lblNomeCosto[1], true, "name cell"},
      {ids.lblTime[10], true, "seconds cell"},
      {ids.lblNomeTempo[0], true, "header"},
      {ids.lblRisultatoProva, true, "result line"},
      {ids.lblScritteVarie[2], true, "corner caption"},
      {ids.lblScritteVarie[6], true, "rules title"},
      {ids.lblScritteVarie[12], true, "exit panel credit line"},
      {ids.lblEsci[0], true, "Sì"},
      {ids.lblScritteVarie[4], false, "instruction"},
      {ids.lblScritteVarie[7], false, "rules text"},
      {ids.lblScritteVarie[8], false, "blackboard credit"},
      {ids.lblScritteVarie[10], false, "credit text"},
  };
  for (const Expect& c : cases) EXPECT_EQ(s.window().elements.at(c.id).one_line, c.one_line) << c.what;
}

// --- Pixels -------------------------------------------------------------------

// Where a condition holds within a rectangle of the frame.
struct Ink {
  int top = 0, bottom = -1, left = 0, right = -1;  // inclusive; empty when bottom < top
  std::vector<bool> rows;                          // per row of the rectangle
  std::vector<bool> columns;
  bool empty() const { return bottom < top; }
  int height() const { return bottom - top + 1; }
  int width() const { return right - left + 1; }
};

template <class Pred>
Ink find_ink(Scene& s, const SDL_Rect& r, Pred is_ink) {
  Ink ink;
  ink.rows.assign(r.h, false);
  ink.columns.assign(r.w, false);
  ink.top = r.h;
  ink.left = r.w;
  for (int y = 0; y < r.h; ++y) {
    for (int x = 0; x < r.w; ++x) {
      if (!is_ink(s.pixel(r.x + x, r.y + y))) continue;
      ink.rows[y] = ink.columns[x] = true;
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  }
  return ink;
}

bool dark(Rgb c) { return std::max({c.r, c.g, c.b}) < 128; }
bool pure_white(Rgb c) { return std::min({c.r, c.g, c.b}) >= 245; }

// One line of text: no empty row between the first and the last inked one.
bool one_band(const Ink& ink) {
  for (int y = ink.top; y <= ink.bottom; ++y) {
    if (!ink.rows[y]) return false;
  }
  return true;
}

// The last three marks from the right are three low dots of one height:
// an ellipsis, not letters.
bool ends_with_ellipsis(Scene& s, const SDL_Rect& cell, const Ink& ink) {
  struct Mark {
    int left, right;
  };
  std::vector<Mark> marks;
  for (int x = ink.right; x >= ink.left && marks.size() < 3;) {
    if (!ink.columns[x]) {
      --x;
      continue;
    }
    Mark m{x, x};
    while (m.left > ink.left && ink.columns[m.left - 1]) --m.left;
    marks.push_back(m);
    x = m.left - 1;
  }
  if (marks.size() < 3) return false;
  std::vector<int> heights;
  for (const Mark& m : marks) {
    const SDL_Rect part{cell.x + m.left, cell.y, m.right - m.left + 1, cell.h};
    const Ink dot = find_ink(s, part, dark);
    if (dot.empty() || dot.height() * 4 > ink.height() || dot.top < ink.top + ink.height() / 2) return false;
    heights.push_back(dot.height());
  }
  return *std::max_element(heights.begin(), heights.end()) - *std::min_element(heights.begin(), heights.end()) <= 1;
}

struct Screen {
  PixelSize size;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.size.width << "x" << s.size.height; }

std::string size_name(const Screen& s) { return std::to_string(s.size.width) + "x" + std::to_string(s.size.height); }

// The design's own size; 16:9, where a row's cell is a pixel taller or
// shorter than the next; wider screens, where the fonts grow faster than the
// cells.
const Screen kScreens[] = {{{1024, 768}}, {{1280, 720}}, {{1920, 1080}}, {{2560, 1080}}, {{3840, 2160}}};

class Leaderboards : public ::testing::TestWithParam<Screen> {
 protected:
  Leaderboards() : s_(GetParam().size) {
    s_.advance_to(3000);
    Window& w = s_.window();
    w.set_caption(w.ids.lblNomeCosto[1], "Supercalifragilistichespiralidoso");
    w.set_caption(w.ids.lblNomeTempo[2], "Bartolomeo Francescantonio de' Medici");
    w.set_caption(w.ids.lblNomeCosto[3], "Nicol\u00f2gi\u00e0pi\u00f9dell'\u00e8ra\u00e8gi\u00e0l\u00ec");
    deliver_click(w, w.ids.ImgClick[3]);  // "Classifiche"
    s_.draw();
  }
  SDL_Rect cell(int id) { return pixel_rect(s_.window().elements, id); }
  const std::string& caption(int id) { return s_.window().elements.at(id).caption; }
  Scene s_;
};

TEST_P(Leaderboards, ALongNameStaysOnOneLineAndEndsWithAnEllipsis) {
  const ElementIds& ids = s_.window().ids;
  for (int id : {ids.lblNomeCosto[1], ids.lblNomeTempo[2], ids.lblNomeCosto[3]}) {
    const SDL_Rect r = cell(id);
    const Ink ink = find_ink(s_, r, dark);
    ASSERT_FALSE(ink.empty()) << caption(id);
    EXPECT_TRUE(one_band(ink)) << "a second line under " << caption(id);
    EXPECT_LT(ink.height(), r.h) << "the line fills the cell from top to bottom: two lines?";
    EXPECT_TRUE(ends_with_ellipsis(s_, r, ink)) << caption(id);
    EXPECT_LT(ink.right, r.w - 1) << "the ellipsis stays inside the cell";
  }
}

// A name can be as long as the file holds: the cell shows its beginning
// and the ellipsis, and drawing it costs what the cell shows.
TEST_P(Leaderboards, ANameOfMillionsOfCharactersShowsItsBeginning) {
  Window& w = s_.window();
  const int id = w.ids.lblNomeCosto[5];
  w.set_caption(id, std::string(2'000'000, 'M') + "fine");
  s_.draw();
  const SDL_Rect r = cell(id);
  const Ink ink = find_ink(s_, r, dark);
  ASSERT_FALSE(ink.empty());
  EXPECT_TRUE(one_band(ink));
  EXPECT_TRUE(ends_with_ellipsis(s_, r, ink));
}

TEST_P(Leaderboards, EveryRowOfAColumnHasTheSameSize) {
  const ElementIds& ids = s_.window().ids;
  for (const auto* column : {&ids.lblNomeCosto, &ids.lblCosto, &ids.lblNomeTempo, &ids.lblTime}) {
    const Ink first = find_ink(s_, cell((*column)[4]), dark);
    ASSERT_FALSE(first.empty());
    for (int row = 5; row <= 10; ++row) {
      const Ink ink = find_ink(s_, cell((*column)[row]), dark);
      EXPECT_EQ(ink.height(), first.height()) << caption((*column)[row]) << " in row " << row;
      EXPECT_EQ(ink.width(), first.width()) << caption((*column)[row]) << " in row " << row;
      EXPECT_NEAR(ink.top, first.top, 1) << caption((*column)[row]) << " in row " << row;
    }
  }
}

TEST_P(Leaderboards, ShortCaptionsStayWholeAndCentred) {
  const ElementIds& ids = s_.window().ids;
  for (int id : {ids.lblNomeTempo[1], ids.lblCosto[10], ids.lblTime[10]}) {
    const SDL_Rect r = cell(id);
    const Ink ink = find_ink(s_, r, dark);
    ASSERT_FALSE(ink.empty());
    EXPECT_FALSE(ends_with_ellipsis(s_, r, ink)) << caption(id);
    // Letters do not sit symmetrically in their advance widths.
    EXPECT_NEAR(ink.left, r.w - 1 - ink.right, ink.height() / 8 + 1) << caption(id);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Leaderboards, ::testing::ValuesIn(kScreens),
                         [](const auto& size) { return size_name(size.param); });

class StartScreen : public ::testing::TestWithParam<Screen> {
 protected:
  StartScreen() : s_(GetParam().size) {
    s_.advance_to(3000);
    s_.draw();
  }
  SDL_Rect rect(int id) { return pixel_rect(s_.window().elements, id); }
  Scene s_;
};

// The credit is white, the only pure white of the corner picture: all of it
// lies within the bounds of the board's dark green.
TEST_P(StartScreen, TheCreditStaysOnTheBlackboard) {
  const SDL_Rect card = rect(s_.window().ids.ImgIniziale[3]);
  const Ink board = find_ink(s_, card, [](Rgb c) { return c.g > c.r + 10 && c.g < 120; });
  ASSERT_FALSE(board.empty());
  const Ink credit = find_ink(s_, card, pure_white);
  ASSERT_FALSE(credit.empty()) << "no credit drawn";
  EXPECT_GE(credit.left, board.left);
  EXPECT_LE(credit.right, board.right);
  EXPECT_GE(credit.top, board.top);
  // Well above the board's foot, where the chalk and the gavel lie.
  EXPECT_LE(credit.bottom, board.bottom - board.height() / 8);
}

// The rules keep their last line: the text ends above the bottom of its box.
TEST_P(StartScreen, TheRulesTextEndsInsideItsBox) {
  const SDL_Rect box = rect(s_.window().ids.lblScritteVarie[7]);
  const Ink text = find_ink(s_, box, dark);
  ASSERT_FALSE(text.empty());
  EXPECT_LT(text.bottom, box.h - 2);
}

// From 4:3 to 21:9: the board follows the screen's height, the font its
// width.
const Screen kShapes[] = {{{1024, 768}}, {{1280, 1024}}, {{1920, 1080}}, {{2560, 1080}}, {{3440, 1440}}};

INSTANTIATE_TEST_SUITE_P(Shapes, StartScreen, ::testing::ValuesIn(kShapes),
                         [](const auto& size) { return size_name(size.param); });

}  // namespace
}  // namespace tramberla::sdl::test
