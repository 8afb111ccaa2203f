// The start screen, the exit panel and a dealt table drawn at three screen
// sizes, checked pixel by pixel against the design's colours and places;
// pictures decoded to the size they are shown at, once.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/game.h"
#include "sdl/drawing/geometry.h"
#include "sdl/pictures/builtin_images.h"
#include "sdl/pictures/picture_decoder.h"
#include "sdl/pictures/shapes.h"
#include "sdl_scene.h"

namespace tramberla::sdl::test {
namespace {

// A picture file of one colour, in the format the name's ending says.
std::string solid_picture(const std::filesystem::path& folder, const std::string& name, Rgb color, int width,
                          int height) {
  const std::filesystem::path path = folder / name;
  // PNG files are made with SDL_image from a filled surface; any other ending goes to write_jpeg.
  if (path.extension() == ".png") {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat));
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, color.r, color.g, color.b));
    EXPECT_EQ(IMG_SavePNG(surface.get(), utf8(path).c_str()), 0) << IMG_GetError();
  } else {
    write_jpeg(path, color, width, height);
  }
  // The file is read back, so the caller gets the very bytes that were written.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A screen size and how the design's 1024 x 768 layout maps onto it.
struct ScreenCase {
  PixelSize size;
  double kx, ky, dx;  // how the layout is stretched and shifted on it
};

// At 1366 x 768 the design keeps its scale and is centred by (1366 - 1024) / 2 = 171 pixels, which
// is 171 x 15 = 2565 twips. At 1920 x 1080 it is stretched by 1920 / 1024 = 1.875 across and 1080
// / 768 = 1.40625 down.
const ScreenCase kScreens[] = {
    {{1024, 768}, 1, 1, 0},
    {{1366, 768}, 1, 1, 2565},
    {{1920, 1080}, 1.875, 1.40625, 0},
};

// Lets gtest print a case as its size, such as 1366x768.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.size.width << "x" << c.size.height; }

class Screens : public ::testing::TestWithParam<ScreenCase> {
 protected:
  // A point of the design (absolute twips) on this screen, in pixels.
  int x(double twips) const { return static_cast<int>((twips + GetParam().dx) * GetParam().kx / 15); }
  // Height is only scaled, never shifted, and both axes truncate. For 2870 twips on 1366 x 768, x
  // gives (2870 + 2565) / 15 = 362.33, so 362.
  int y(double twips) const { return static_cast<int>(twips * GetParam().ky / 15); }
  Rgb at(Scene& s, double tx, double ty) const { return s.pixel(x(tx), y(ty)); }
};

// The colour of the exit panel's Sì button, checked below.
constexpr Rgb kCream{255, 255, 236};

// Before 3000 ms the splash hides the rules panel's tan; at 3000 ms the panel shows.
TEST_P(Screens, SplashCoversTheStartScreenUntilItsTimeIsUp) {
  Scene s(GetParam().size);
  s.draw();
  EXPECT_FALSE(near(at(s, 2870, 9000), colors::kTan));
  s.advance_to(3000);
  s.draw();
  EXPECT_TRUE(near(at(s, 2870, 9000), colors::kTan));
}

TEST_P(Screens, StartScreenShowsPanelsCaptionsAndBackground) {
  Scene s(GetParam().size);
  s.advance_to(3000);
  s.draw();
  // Tolerance 0 here and below: these colours must come out exact.
  EXPECT_TRUE(near(at(s, 2870, 9000), colors::kTan, 0)) << "rules panel";
  EXPECT_TRUE(near(at(s, 2645, 5000), colors::kSage, 0)) << "between the left column and the panel";
  EXPECT_TRUE(near(at(s, 7000, 11400), colors::kSage, 0)) << "below the name panel";
  EXPECT_TRUE(near(at(s, 13020 + 40, 6665 + 200), colors::kRed, 0)) << "Classifiche caption";
  EXPECT_TRUE(near(at(s, 2730 + 3150 + 60, 9135 + 1050 + 255), colors::kWhite, 0)) << "name box";
  // The caption's own text: white letters on the red ground.
  int white = 0;
  // Any near-white pixel counts as a letter. The scan runs across the caption's 1695 twips of
  // width, on a row 200 twips below its top.
  for (int px = x(13020); px < x(13020 + 1695); ++px) {
    // A tolerance of 30 lets anti-aliased letter edges count.
    if (near(s.pixel(px, y(6665 + 200)), colors::kWhite, 30)) ++white;
  }
  EXPECT_GT(white, 0) << "no letters drawn in the caption";
  // Only a shifted layout leaves side bands. Two pixels in from each side edge, they must be the
  // background sage.
  if (GetParam().dx > 0) {
    const int bands[] = {2, GetParam().size.width - 3};
    for (int band : bands) EXPECT_TRUE(near(s.pixel(band, 400), colors::kSage, 0)) << "side band at " << band;
  }
}

TEST_P(Screens, ExitPanelAppearsOnEscOnly) {
  Scene s(GetParam().size);
  s.advance_to(3000);
  s.draw();
  // Design coordinates of a point inside the Sì button, built from the panel's and the button's
  // offsets.
  const double yes_x = 2720 + 3780 + 40, yes_y = 315 + 1365 + 270;
  EXPECT_TRUE(near(at(s, yes_x, yes_y), colors::kTan, 0)) << "a hidden panel draws nothing";
  // 27 is Esc as a Windows virtual-key code.
  deliver_key(s.window(), 27, 0);
  s.draw();
  EXPECT_TRUE(near(at(s, yes_x, yes_y), kCream, 0)) << "the Sì button";
}

TEST_P(Screens, DealtCardsShowTheirBacksInTheirFrames) {
  Scene s(GetParam().size);
  s.advance_to(3000);
  Window& w = s.window();
  deliver_click(w, w.ids.TxtGiocatore);
  // A click on the name box and then Enter (13) start a game; by 9000 ms the dealt cards are
  // drawn.
  deliver_key(w, 13, 0);
  s.advance_to(9000);
  s.draw();
  // The expected colour depends on which back the window chose for this deal.
  const Rgb back = w.back == CardBack::Red ? kRedBackColor : kBlueBackColor;
  for (int slot = 1; slot <= 18; ++slot) {
    // Slots run row by row, six to a row. Slot 8 is row 1, column 1, so its card's left is 450 +
    // 2500 = 2950 and its top is 570 + 3675 = 4245.
    const int row = (slot - 1) / 6, col = (slot - 1) % 6;
    // The last column sits 5 twips further left than the regular 2500-twip step gives.
    const double left = 450 + 2500 * col - (col == 5 ? 5 : 0), top = 570 + 3675 * row;
    EXPECT_TRUE(near(at(s, left + 1875 / 2.0, top + 2940 / 2.0), back)) << "card back of slot " << slot;
    // 150 twips left of the card, at half its 2940-twip height, lies its white frame.
    EXPECT_TRUE(near(at(s, left - 150, top + 1470), colors::kWhite, 0)) << "frame of slot " << slot;
  }
  EXPECT_TRUE(near(at(s, 2637, 2000), colors::kSage, 0)) << "between two cards";
}

TEST_P(Screens, TheKeyboardRingsTheCardUnderItsCursorAndTheChosenAnswer) {
  Scene s(GetParam().size);
  Window& w = s.window();
  long long now = 3000;
  s.advance_to(now);
  // The yellow band just outside the left edge of a design rectangle, at
  // its middle height.
  const int band = std::max(3, static_cast<int>(std::lround(4.0 * GetParam().size.height / 768)));
  // The line is a third of the band, at least 1: 1 at 768 and 2 at 1080.
  const int line = std::max(1, band / 3);
  auto ring_left_of = [&](double left, double top, double height) {
    // Steps left of the rectangle by the line, half the band and one more pixel: 4 pixels at 768
    // and 6 at 1080.
    return s.pixel(x(left) - line - band / 2 - 1, y(top + height / 2));
  };
  constexpr Rgb kYellow{255, 214, 0};
  // A slot's card rectangle, laid out as in the dealt-cards test.
  auto card = [&](int slot) {
    const int row = (slot - 1) / 6, col = (slot - 1) % 6;
    return ring_left_of(450 + 2500 * col - (col == 5 ? 5 : 0), 570 + 3675 * row, 2940);
  };
  for (int game = 0; game < 2; ++game) {  // on the one back, then on the other
    deliver_click(w, w.ids.TxtGiocatore);
    deliver_key(w, 13, 0);
    s.advance_to(now += 5500);
    s.draw();
    EXPECT_TRUE(near(card(1), colors::kWhite, 0)) << "no ring before the first arrow";
    // 39 is the right arrow. The first press puts the cursor on card 1, and the second moves it to
    // card 2.
    deliver_key(w, 39, 0);
    s.draw();
    EXPECT_TRUE(near(card(1), kYellow, 0)) << "ring around the first card";
    deliver_key(w, 39, 0);
    s.draw();
    EXPECT_TRUE(near(card(2), kYellow, 0)) << "ring around the second card";
    EXPECT_TRUE(near(card(1), colors::kWhite, 0)) << "the first card's frame again";
    if (game == 1) {
      // 32 is Space, which turns the card under the cursor; the ring stays around its face.
      deliver_key(w, 32, 0);
      s.draw();
      EXPECT_TRUE(near(card(2), kYellow, 0)) << "ring around the face";
      // A click that hits no element.
      deliver_click(w, std::nullopt);
      s.draw();
      EXPECT_TRUE(near(card(2), colors::kWhite, 0)) << "a click takes the ring away";
      // The second game stops here; only the first is played through.
      break;
    }
    // Slot numbers are grouped by the card they hold, so each group is clicked together.
    std::map<int, std::vector<int>> slots;
    for (int slot = 1; slot <= kSlots; ++slot) slots[w.table.slots[slot_of_number(slot)].card].push_back(slot);
    for (const auto& [article, where] : slots) {
      for (int slot : where) deliver_click(w, w.ids.ImgCarta[slot]);
      // 2250 ms after each group before the next is clicked.
      s.advance_to(now += 2250);
    }
  }
  // Esc opens the exit panel with No chosen. Then 37, the left arrow, moves the choice and its
  // ring to Sì.
  deliver_key(w, 27, 0);
  s.draw();
  // The answers' row starts at the panel's 315 plus 1365 and is 540 twips high. Sì starts 3780
  // twips and No 5040 twips into the panel, which begins at 2720.
  const double answers_top = 315 + 1365, answers_height = 540;
  EXPECT_TRUE(near(ring_left_of(2720 + 5040, answers_top, answers_height), kYellow, 0)) << "\"No\" chosen";
  deliver_key(w, 37, 0);
  s.draw();
  EXPECT_TRUE(near(ring_left_of(2720 + 3780, answers_top, answers_height), kYellow, 0)) << "\"Sì\" chosen";
  EXPECT_TRUE(near(ring_left_of(2720 + 5040, answers_top, answers_height), colors::kTan, 0));
}

TEST_P(Screens, PanelsClipTheirChildren) {
  Scene s(GetParam().size);
  s.advance_to(3000);
  // A label inside the rules panel, made opaque blue and 40000 twips wide, far wider than its
  // panel.
  Element& rules = s.window().elements.edit(s.window().ids.lblScritteVarie[7]);
  rules.opaque = true;
  rules.back = colors::kBlue;
  rules.width = 40000;
  // With no caption, only the blue fill is drawn.
  rules.caption.clear();
  s.draw();
  EXPECT_TRUE(near(at(s, 12000, 5000), colors::kBlue, 0)) << "inside the panel";
  // At 12630 twips the label is still within its own width but past the panel. The sage background
  // must show there, because the panel cuts its child off.
  EXPECT_TRUE(near(at(s, 12630, 5000), colors::kSage, 0)) << "past the panel's right edge";
}

// A whole game as the event loop runs it: every tick and click followed by
// its frame.
void play_a_game(Scene& s, long long& now) {
  Window& w = s.window();
  // Fires each timer deadline up to until in order, drawing a frame after each as the event loop
  // would. Then it moves time to until and records it in now.
  auto run_to = [&](long long until) {
    for (auto d = w.timers.next_deadline(); d && *d <= until; d = w.timers.next_deadline()) {
      s.advance_to(*d);
      s.draw();
    }
    s.advance_to(until);
    now = until;
  };
  deliver_click(w, w.ids.TxtGiocatore);
  // A click on the name box and Enter start the game.
  deliver_key(w, 13, 0);
  s.draw();
  run_to(now + 5500);
  std::map<int, std::vector<int>> slots;
  for (int slot = 1; slot <= kSlots; ++slot) slots[w.table.slots[slot_of_number(slot)].card].push_back(slot);
  for (const auto& [card, where] : slots) {
    for (int slot : where) {
      deliver_click(w, w.ids.ImgCarta[slot]);
      s.draw();
      // Each card click gets its frame and 100 ms of timers.
      run_to(now + 100);
    }
    // After a whole group, 2400 ms of timers run before the next.
    run_to(now + 2400);
  }
}

// How many times the picture of each corner card of the start screen was
// decoded: the program's own pictures and the data tree's card backs.
std::vector<size_t> corner_decodes(Scene& s) {
  std::vector<size_t> decodes;
  for (int id : s.window().ids.ImgIniziale) {
    const Element& e = s.window().elements.at(id);
    // Looked up by the element's built-in picture and its file.
    decodes.push_back(s.pictures().decodes({e.builtin, e.picture, 0, 0}));
  }
  return decodes;
}

TEST_P(Screens, TheStartScreenComesBackAfterAGameWithoutDecodingItsPicturesAgain) {
  Scene s(GetParam().size);
  long long now = 3000;
  s.advance_to(now);
  s.draw();
  // Kept to compare with the same pixel after the games.
  const Rgb corner = at(s, 308 + 1080, 413 + 1600);
  // Six corner pictures, each decoded exactly once by the first frame.
  const std::vector<size_t> once(6, 1);
  ASSERT_EQ(corner_decodes(s), once);
  for (int game = 0; game < 2; ++game) play_a_game(s, now);
  // The table's count of removed triples must be 6 after the games, so they were really played.
  ASSERT_EQ(s.window().table.triples_removed, 6);
  EXPECT_EQ(corner_decodes(s), once);
  EXPECT_TRUE(near(at(s, 308 + 1080, 413 + 1600), corner, 0)) << "the corner picture is back";
}

TEST_P(Screens, PicturesPreparedWhileTheWindowOpensAreTheOnesDrawn) {
  Scene plain(GetParam().size), prepared(GetParam().size);
  // Only this scene decodes its pictures ahead, while the window opens; the other decodes them as
  // it draws.
  prepared.frames().prepare(prepared.window());
  for (Scene* s : {&plain, &prepared}) {
    s->draw();
    // Both scenes are told their first frame is on the screen, and then both move past the splash.
    s->frames().first_frame_shown();
    s->advance_to(3000);
    s->draw();
  }
  EXPECT_EQ(corner_decodes(prepared), std::vector<size_t>(6, 1)) << "a prepared picture was decoded again";
  // The splash, too, is decoded just once in the prepared scene.
  EXPECT_EQ(prepared.pictures().decodes({BuiltinImage::Splash, "", 0, 0}), 1u);
  // At three heights in each corner picture, left and right, the prepared scene must match the
  // plain one exactly.
  for (double ty : {413 + 300.0, 413 + 1600.0, 4245 + 1470.0}) {
    EXPECT_TRUE(near(at(prepared, 308 + 1080, ty), at(plain, 308 + 1080, ty), 0)) << "left corner at " << ty;
    EXPECT_TRUE(near(at(prepared, 12803 + 1080, ty), at(plain, 12803 + 1080, ty), 0)) << "right corner at " << ty;
  }
}

// Frames are drawn in pieces from a small one with the same corners: the
// result must be the frame painted whole at its size.
TEST_P(Screens, EveryFrameLooksAsIfPaintedWholeAtItsSize) {
  Scene s(GetParam().size);
  s.advance_to(3000);
  ElementTable& t = s.window().elements;
  std::vector<int> frames;
  // Every shown rounded frame, in drawing order.
  for (int id : t.draw_order()) {
    if (t.at(id).kind == ElementKind::RoundRect && t.shown(id)) frames.push_back(id);
  }
  ASSERT_FALSE(frames.empty());
  for (int id : t.draw_order()) {
    // Every other top-level element is hidden so nothing else covers the frames.
    if (t.at(id).kind != ElementKind::RoundRect && t.at(id).container == kNoContainer) t.edit(id).visible = false;
  }
  s.draw();
  for (int id : frames) {
    const Element& e = t.at(id);
    const SDL_Rect r = pixel_rect(t, id);
    // The same frame painted in one piece at its exact pixel size, then laid on the sage
    // background as the screen has it.
    SurfacePtr whole = paint_round_rect(r.w, r.h, e.filled, e.back, e.fore, e.outline_px);
    SurfacePtr expected(SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, kPixelFormat));
    ASSERT_TRUE(whole && expected);
    SDL_FillRect(expected.get(), nullptr,
                 SDL_MapRGB(expected->format, colors::kSage.r, colors::kSage.g, colors::kSage.b));
    SDL_SetSurfaceBlendMode(whole.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(whole.get(), nullptr, expected.get(), nullptr);
    int wrong = 0;
    for (int y = 0; y < r.h; ++y) {
      // Off by more than 1 in a channel counts as a wrong pixel.
      for (int x = 0; x < r.w; ++x) wrong += !near(s.pixel(r.x + x, r.y + y), pixel_of(expected.get(), x, y), 1);
    }
    EXPECT_EQ(wrong, 0) << "frame " << id << ", " << r.w << "x" << r.h;
  }
}

TEST_P(Screens, TheSplashIsNotKeptOnceItIsGone) {
  Scene s(GetParam().size);
  s.draw();
  s.advance_to(3000);
  s.draw();
  // The first frame drew the splash alone; the start screen draws all the
  // rest.
  EXPECT_EQ(s.frames().cache().spare_bytes(), 0u);
}

TEST_P(Screens, TheSplashIsStretchedOverItsPlaceAsItIsDrawn) {
  Scene s(GetParam().size);
  s.draw();
  // The splash's place on this screen in pixels. The reference is the built-in splash decoded
  // straight to that size.
  const SDL_Rect r = pixel_rect(s.window().elements, s.window().ids.ImgSplash);
  SurfacePtr splash = decode_to_size(builtin_bytes(BuiltinImage::Splash), r.w, r.h);
  ASSERT_TRUE(splash);
  for (auto [x, y] :
       {std::pair{0, 0}, {r.w / 3, r.h / 5}, {r.w / 2, r.h / 2}, {r.w - 1, r.h - 1}, {r.w / 7, r.h - 2}}) {
    // Checked within 2 per channel at five points, corners included.
    EXPECT_TRUE(near(s.pixel(r.x + x, r.y + y), pixel_of(splash.get(), x, y), 2)) << "at " << x << "," << y;
  }
}

// Each screen runs every Screens test, with the test named by its size.
INSTANTIATE_TEST_SUITE_P(Sizes, Screens, ::testing::ValuesIn(kScreens), [](const auto& screen) {
  return std::to_string(screen.param.size.width) + "x" + std::to_string(screen.param.size.height);
});

TEST(Frames, UnchangedElementsAreNotPaintedAgain) {
  Scene s({1024, 768});
  s.advance_to(3000);
  s.draw();
  // painted counts element repaints. A second draw with nothing changed adds none, and changing
  // one caption adds exactly one.
  const size_t painted = s.frames().cache().painted();
  s.draw();
  EXPECT_EQ(s.frames().cache().painted(), painted);
  s.window().set_caption(s.window().ids.lblScritteVarie[2], "Classifica");
  s.draw();
  EXPECT_EQ(s.frames().cache().painted(), painted + 1);
}

TEST(Decoding, PicturesComeAtExactlyTheSizeShownWhateverTheirOwnSize) {
  DataTree tree;  // brings SDL up
  const std::filesystem::path folder = tree.path("Tramberla/Carte");
  struct Case {
    std::string file;
    int width, height;  // the file's own
  };
  // Sources bigger and smaller than the target, and one PNG, must all come out at 144 x 217 in the
  // program's pixel format.
  const Case cases[] = {{"grande.jpg", 1587, 2348}, {"piccola.jpg", 60, 90}, {"grande.png", 900, 1300}};
  for (const Case& c : cases) {
    // A solid picture in kArticleColor at the file's own size; that colour must survive at the
    // corners and the centre.
    const std::string bytes = solid_picture(folder, c.file, kArticleColor, c.width, c.height);
    SurfacePtr s = decode_to_size(bytes, 144, 217);
    ASSERT_TRUE(s) << c.file;
    EXPECT_EQ(s->w, 144) << c.file;
    EXPECT_EQ(s->h, 217) << c.file;
    EXPECT_EQ(s->format->format, kPixelFormat) << c.file;
    for (auto [x, y] : {std::pair{0, 0}, {72, 108}, {143, 216}}) {
      EXPECT_TRUE(near(pixel_of(s.get(), x, y), kArticleColor)) << c.file << " at " << x << "," << y;
    }
  }
}

TEST(Frames, TheSplashTakesLessThanAScreenfulOnALargeScreen) {
  Scene s({3840, 2160});
  s.draw();
  // 3840 x 2160 x 4 bytes is one 32-bit screen; the bound is a quarter of that, 8,294,400 bytes.
  EXPECT_LT(s.frames().cache().bytes(), size_t{3840} * 2160 * 4 / 4);
}

TEST(Geometry, TouchingElementsShareTheirEdgePixel) {
  // Edges at awkward fractions of a pixel, as a stretched layout gives them.
  const float widths[] = {1875.4f, 2354.9f, 7.5f, 22.49f, 1000.0f};
  ElementTable t;
  // Each element starts where the previous one ends, in twips.
  float left = 213.7f;
  std::vector<int> ids;
  for (float wdt : widths) {
    Element e;
    e.left = left;
    e.width = wdt;
    e.height = 100;
    ids.push_back(t.add(e));
    left += wdt;
  }
  for (size_t i = 1; i < ids.size(); ++i) {
    const SDL_Rect a = pixel_rect(t, ids[i - 1]), b = pixel_rect(t, ids[i]);
    // The right edge of one pixel rectangle must be the next one's left, with no gap or overlap
    // whatever the fractions.
    EXPECT_EQ(a.x + a.w, b.x) << "between elements " << i - 1 << " and " << i;
  }
}

TEST(InkMasks, TextLaidPartlyOutsideIsCutAtTheEdgesAndKeepsItsCover) {
  // Text of 4x3 pixels, each its own cover value, laid at several places
  // over a 5x4 mask.
  SurfacePtr text(SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 8, SDL_PIXELFORMAT_INDEX8));
  ASSERT_TRUE(text);
  // Each text pixel gets its own nonzero cover, so a misplaced pixel shows; (2, 1) gives 23.
  auto cover = [](int x, int y) { return static_cast<uint8_t>(10 * (y + 1) + x + 1); };
  for (int y = 0; y < 3; ++y) {
    // Rows are pitch bytes apart, and pitch can exceed the 4-pixel width.
    for (int x = 0; x < 4; ++x) static_cast<uint8_t*>(text->pixels)[y * text->pitch + x] = cover(x, y);
  }
  // Places inside the mask, cut on each edge, and wholly off it. At -4 every text column lands
  // left of x 0, and at 6 every column lands past the mask's width of 5.
  for (auto [at_x, at_y] : {std::pair{0, 0}, {2, 2}, {-2, -1}, {4, 3}, {-4, 0}, {6, 1}}) {
    InkMask mask(5, 4);
    mask.place(text.get(), at_x, at_y);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 5; ++x) {
        const int tx = x - at_x, ty = y - at_y;
        // Where the text lands, its cover; everywhere else 0.
        const uint8_t want = tx >= 0 && tx < 4 && ty >= 0 && ty < 3 ? cover(tx, ty) : 0;
        EXPECT_EQ(mask.at(x, y), want) << "laid at " << at_x << "," << at_y << ", pixel " << x << "," << y;
      }
    }
  }
}

TEST(Shapes, FilledFrameHasSmoothCornersABlackRimAndItsFill) {
  SurfacePtr s = paint_round_rect(100, 150, true, colors::kCream, colors::kBlack, 1);
  ASSERT_TRUE(s);
  auto pixel = [&](int px, int py) {
    // pitch is in bytes, so it is divided by 4 for 32-bit pixels.
    Uint32 v = static_cast<Uint32*>(s->pixels)[py * s->pitch / 4 + px];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return std::array<int, 4>{r, g, b, a};
  };
  // A 100 x 150 cream frame with a 1-pixel black rim. Its very corner lies outside the rounding
  // and is transparent; the centre holds the fill, and the middle of the left edge holds the rim.
  EXPECT_EQ(pixel(0, 0)[3], 0) << "corner outside the curve";
  EXPECT_EQ(pixel(50, 75), (std::array<int, 4>{255, 255, 236, 255})) << "fill";
  EXPECT_EQ(pixel(0, 75), (std::array<int, 4>{0, 0, 0, 255})) << "rim";
  SurfacePtr outline = paint_round_rect(100, 150, false, colors::kWhite, colors::kWhite, 2);
  Uint32 centre = static_cast<Uint32*>(outline->pixels)[75 * outline->pitch / 4 + 50];
  // The centre's top byte, taken here as alpha, is 0.
  EXPECT_EQ(centre >> 24, 0u) << "an outline-only frame is hollow";
}

}  // namespace
}  // namespace tramberla::sdl::test
