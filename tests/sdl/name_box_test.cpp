// The name box on screen: its text scrolled so that the caret stays inside,
// the selection, the mouse turned into offsets of the text, the input
// method's composition, and characters the face lacks.
#include "sdl/drawing/name_box.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/game.h"
#include "sdl/drawing/geometry.h"
#include "sdl/input.h"
#include "sdl_scene.h"
#include "window/text_box.h"

namespace tramberla::sdl::test {
namespace {

TEST(PlaceText, CentredWhenItFitsElseScrolledJustEnoughForTheCaret) {
  struct Case {
    int text_width, caret_x, scroll;
    TextPlace expected;
  };
  // A box 100 wide has 94 pixels of room inside its border; the caret is 2 wide.
  const Case cases[] = {
      {40, 40, 0, {30, 0}},          // fits: centred, whatever the scroll was
      {40, 0, 25, {30, 0}},          //
      {300, 300, 0, {-205, 208}},    // typing at the end: the end shows
      {300, 0, 208, {3, 0}},         // Home: the start shows
      {300, 150, 100, {-97, 100}},   // the caret is in sight: nothing moves
      {300, 90, 100, {-87, 90}},     // just left of it: scrolled to it
      {200, 200, 208, {-105, 108}},  // the text got shorter: no empty room right
  };
  for (const Case& c : cases) {
    const TextPlace p = place_text(100, c.text_width, c.caret_x, 2, c.scroll);
    EXPECT_EQ(p.x, c.expected.x) << c.text_width << " " << c.caret_x << " " << c.scroll;
    EXPECT_EQ(p.scroll, c.expected.scroll) << c.text_width << " " << c.caret_x << " " << c.scroll;
  }
}

class BoxOnScreen : public ::testing::Test {
 protected:
  Scene s{{1024, 768}};
  Window& w = s.window();
  SDL_Rect box{};
  void SetUp() override {
    s.advance_to(3000);
    deliver_click(w, w.ids.TxtGiocatore);
    box = pixel_rect(w.elements, w.ids.TxtGiocatore);
  }
  void type_name(const std::string& name) {
    text_box_select_all(w);
    deliver_text(w, name);
  }
  // Columns of the screen's row through the box's middle that hold the colour.
  std::vector<int> columns(Rgb color, int tolerance, int from, int to) {
    follow_caret(w, s.frames().fonts());
    s.draw();
    std::vector<int> xs;
    for (int x = from; x < to; ++x) {
      if (near(s.pixel(x, box.y + box.h / 2), color, tolerance)) xs.push_back(x);
    }
    return xs;
  }
  std::vector<int> caret_columns() { return columns(colors::kBlack, 0, box.x - 40, box.x + box.w + 40); }
};

TEST_F(BoxOnScreen, ALongNameScrollsSoThatTheCaretStaysInside) {
  std::string name;
  for (int i = 0; i < 20; ++i) name += "abcdefghij";
  type_name(name + name);
  std::vector<int> caret = caret_columns();
  ASSERT_FALSE(caret.empty()) << "the caret at the end of 200 characters";
  EXPECT_GE(caret.front(), box.x + 1);
  EXPECT_LT(caret.back(), box.x + box.w - 1);
  EXPECT_GT(caret.front(), box.x + box.w / 2) << "at the end, the caret stands right";
  EXPECT_TRUE(columns(colors::kDarkRed, 90, box.x - 40, box.x).empty()) << "no text left of the box";
  EXPECT_TRUE(columns(colors::kDarkRed, 90, box.x + box.w, box.x + box.w + 40).empty()) << "nor right of it";
  deliver_key(w, 36, 0);
  caret = caret_columns();
  ASSERT_FALSE(caret.empty());
  EXPECT_LT(caret.front(), box.x + 6) << "Home: the start of the name shows";
  for (int i = 0; i < 60; ++i) deliver_key(w, 39, 0);
  caret = caret_columns();
  ASSERT_FALSE(caret.empty());
  EXPECT_LT(caret.back(), box.x + box.w - 1);
}

TEST(Stretch, WholeBlocksAroundTheCaretAtCharacterStarts) {
  EXPECT_EQ(stretch_around("Anna", 2, 4).begin, 0u);
  EXPECT_EQ(stretch_around("Anna", 2, 4).end, 4u);
  const std::string text(100, 'a');
  struct Case {
    size_t caret, begin, end;
  };
  for (const Case& c : {Case{0, 0, 20}, Case{9, 0, 20}, Case{10, 0, 30}, Case{55, 40, 70}, Case{100, 90, 100}}) {
    const Stretch got = stretch_around(text, c.caret, 10);
    EXPECT_EQ(got.begin, c.begin) << "caret " << c.caret;
    EXPECT_EQ(got.end, c.end) << "caret " << c.caret;
  }
  std::string accents;
  for (int i = 0; i < 50; ++i) accents += "\u00e8";  // two bytes each
  const Stretch odd = stretch_around(accents, 55, 11);
  EXPECT_EQ(odd.begin % 2, 0u) << "not inside a letter";
  EXPECT_EQ(odd.end % 2, 0u);
}

// Two million characters, typed or read from the settings: the box works on
// a stretch around the caret, and edits, clicks and drawing stay as they are
// for a short name.
TEST_F(BoxOnScreen, ANameOfMillionsOfCharactersWorksOnTheStretchAroundTheCaret) {
  type_name(std::string(2'000'000, 'a') + "Zeta");
  BoxView view = box_view(w);
  EXPECT_LE(view.shown.size(), 3 * kStretchBlock);
  EXPECT_EQ(view.shown_from + view.caret, w.elements.at(w.ids.TxtGiocatore).caption.size());
  std::vector<int> caret = caret_columns();
  ASSERT_FALSE(caret.empty());
  EXPECT_LT(caret.back(), box.x + box.w - 1);
  EXPECT_FALSE(columns(colors::kDarkRed, 90, box.x, box.x + box.w).empty()) << "the end of the name shows";
  deliver_key(w, 36, 0);  // Home
  view = box_view(w);
  EXPECT_EQ(view.shown_from + view.caret, 0u);
  caret = caret_columns();
  ASSERT_FALSE(caret.empty());
  EXPECT_LT(caret.front(), box.x + 6);
  const size_t clicked = box_offset_at(w, s.frames().fonts(), box.x + box.w - 4);
  EXPECT_GT(clicked, 5u) << "a click towards the right end of what shows";
  EXPECT_LT(clicked, kStretchBlock);
}

TEST_F(BoxOnScreen, AShortNameStaysCentredAndShowsItsSelection) {
  type_name("Anna");
  const std::vector<int> text = columns(colors::kDarkRed, 90, box.x, box.x + box.w);
  ASSERT_FALSE(text.empty());
  const int left_room = text.front() - box.x, right_room = box.x + box.w - 1 - text.back();
  EXPECT_LE(std::abs(left_room - right_room), 6) << left_room << " against " << right_room;
  EXPECT_TRUE(columns({0, 120, 215}, 0, box.x, box.x + box.w).empty());
  deliver_key(w, 65, 2);
  EXPECT_GT(columns({0, 120, 215}, 0, box.x, box.x + box.w).size(), 20u) << "the selected name on blue";
}

TEST_F(BoxOnScreen, TheMouseTurnsIntoOffsetsOfTheText) {
  type_name("AAAA");
  const std::vector<int> text = columns(colors::kDarkRed, 90, box.x, box.x + box.w);
  ASSERT_FALSE(text.empty());
  FontCache& fonts = s.frames().fonts();
  EXPECT_EQ(box_offset_at(w, fonts, (text.front() + text.back()) / 2), 2u);
  EXPECT_EQ(box_offset_at(w, fonts, box.x + 2), 0u);
  EXPECT_EQ(box_offset_at(w, fonts, box.x + box.w - 2), 4u);

  type_name("Anna Maria");
  InputContext context{&fonts, nullptr};
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.clicks = 2;
  press.button.x = columns(colors::kDarkRed, 90, box.x, box.x + box.w).back() - 3;
  press.button.y = box.y + box.h / 2;
  handle_input(w, press, context);
  EXPECT_EQ(text_box_selection(w), "Maria");
}

TEST_F(BoxOnScreen, TheCompositionShowsUnderlinedAtTheCaret) {
  type_name("Anna");
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::strcpy(edit.edit.text, "にほ");
  handle_input(w, edit);
  const BoxView view = box_view(w);
  EXPECT_EQ(view.shown, "Annaにほ");
  EXPECT_EQ(view.caret, view.shown.size());
  follow_caret(w, s.frames().fonts());
  s.draw();
  int underline = 0;
  for (int y = box.y; y < box.y + box.h; ++y) {
    int run = 0;
    for (int x = box.x; x < box.x + box.w; ++x) {
      run = near(s.pixel(x, y), colors::kDarkRed, 0) ? run + 1 : 0;
      underline = std::max(underline, run);
    }
  }
  EXPECT_GT(underline, 15) << "a straight line of the text's colour under the composition";
}

TEST(BoxFont, TheNameFitsItsBoxOnEveryScreenShape) {
  // Fonts follow the screen's width and the box its height: on 21:9 the
  // box's own size would be taller than the box.
  for (const PixelSize size : {PixelSize{1024, 768}, PixelSize{1920, 1080}, PixelSize{2560, 1080}}) {
    Scene s(size);
    Window& w = s.window();
    const SDL_Rect box = pixel_rect(w.elements, w.ids.TxtGiocatore);
    const TextLine line = box_line(w.elements.at(w.ids.TxtGiocatore), "Giocatore", box.h, s.frames().fonts());
    ASSERT_TRUE(line.drawable());
    EXPECT_LE(line.height(), box.h - 2) << size.width << "x" << size.height;
    EXPECT_GT(line.height(), (box.h - 2) / 2) << size.width << "x" << size.height;
  }
}

TEST(Fallback, CharactersTheFaceLacksComeFromAFontThatHasThem) {
  Scene s({1024, 768});  // brings SDL_ttf up
  FontCache fonts;
  const char32_t name = U'\u540D';  // 名
  if (fallback_font_file(FontFace::TimesNewRoman, true, false, name).empty()) GTEST_SKIP() << "no font has 名";
  const TextLine latin("Anna", fonts, FontFace::TimesNewRoman, true, false, 24);
  EXPECT_EQ(latin.fonts_used(), 1u);
  const TextLine mixed("Anna 名前", fonts, FontFace::TimesNewRoman, true, false, 24);
  EXPECT_EQ(mixed.fonts_used(), 2u);
  TTF_Font* other = fonts.fallback(FontFace::TimesNewRoman, true, false, 24, name);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(TTF_GlyphIsProvided32(other, name));
  EXPECT_GT(mixed.x_of(std::string("Anna 名前").size()), latin.width());
}

}  // namespace
}  // namespace tramberla::sdl::test
