/*
 * Checks how the window scales to the screen by starting a game at a given pixel size and reading
 * positions, sizes and font sizes back through the driver's text commands. Replies come back as
 * strings, so the expected values are written exactly as the driver prints them. The last test
 * also calls scale_factors directly.
 */
#include <gtest/gtest.h>

#include "game/game.h"
#include "window/scaling.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

// One screen size and the expected replies for the rules panel's position, size and text font.
struct Screen {
  PixelSize px;
  const char* left;
  const char* top;
  const char* width;
  const char* height;
  const char* rules_font;
};

TEST(Scaling, WorkedValuesForTheRulesPanel) {
  // Comparing 1280x768 with 1024x768 and 1280x1024 shows horizontal values follow the width and
  // vertical values follow the height, each on its own.
  const Screen screens[] = {
      {{1024, 768}, "2720", "315", "9840", "8835", "15.75"},
      {{1366, 768}, "5285", "315", "9840", "8835", "15.75"},
      {{1280, 1024}, "3400", "420", "12300", "11780", "18.9"},
      {{1280, 768}, "3400", "315", "12300", "8835", "15.75"},
      {{1920, 1080}, "5100", "442.97", "18450", "12424.22", "28.35"},
      {{1024, 600}, "2720", "246.09", "9840", "6902.34", "15.12"},
  };
  // Each screen gets a fresh DataTree and game, so no state carries over between sizes.
  for (const Screen& sc : screens) {
    DataTree tree;
    auto s = start(tree, 1, "12:00:00", sc.px);
    Driver& d = *s.driver;
    // The size label is attached to each failure to tell which row broke.
    const std::string at = std::to_string(sc.px.width) + "x" + std::to_string(sc.px.height);
    EXPECT_EQ(send(d, "get FraRegole left"), sc.left) << at;
    EXPECT_EQ(send(d, "get FraRegole top"), sc.top) << at;
    EXPECT_EQ(send(d, "get FraRegole width"), sc.width) << at;
    EXPECT_EQ(send(d, "get FraRegole height"), sc.height) << at;
    EXPECT_EQ(send(d, "get lblScritteVarie 7 fontsize"), sc.rules_font) << at;
  }
}

TEST(Scaling, TheSpecialWideScreenShiftsWindowElementsOnly) {
  DataTree tree;
  auto s = start(tree, 1, "12:00:00", {1366, 768});
  Driver& d = *s.driver;
  EXPECT_EQ(send(d, "get ImgCarta 1 left"), "3015");
  EXPECT_EQ(send(d, "get ImgClick 1 left"), "2355");
  EXPECT_EQ(send(d, "get lblScritteVarie 7 left"), "420") << "children move with their panel";
  EXPECT_EQ(send(d, "get TxtGiocatore fontsize"), "18");
  send(d, "advance 3000");
  // A tap replies with the element it hits; "Form" means it hit none.
  EXPECT_EQ(send(d, "tap 10 300"), "Form") << "the bare band on the left";
  EXPECT_EQ(send(d, "tap 1360 300"), "Form") << "the bare band on the right";
  EXPECT_EQ(send(d, "tap 180 300"), "ImgClick 1");
}

TEST(Scaling, FontsFollowTheHeightRuleAndHiddenRowsStayPut) {
  // Screens with the reference width keep kx at 1 while the font factor still follows the height;
  // a matching height gives a font factor of 1.
  const ScaleFactors same_width = scale_factors(15360, 9000);
  EXPECT_DOUBLE_EQ(same_width.kx, 1);
  EXPECT_DOUBLE_EQ(same_width.kf, 0.96);
  const ScaleFactors same_height = scale_factors(30000, 11520);
  EXPECT_DOUBLE_EQ(same_height.kf, 1);
  // A wide screen that is not the special size gets no shift, only a stretch by the width ratio.
  const ScaleFactors wide_not_special = scale_factors(20490, 12000);
  EXPECT_DOUBLE_EQ(wide_not_special.dx, 0);
  EXPECT_DOUBLE_EQ(wide_not_special.kx, 20490.0 / 15360.0);

  DataTree tree;
  auto s = start(tree, 1, "12:00:00", {1920, 1080});
  EXPECT_EQ(send(*s.driver, "get lblCosto 11 left"), "2835");
  EXPECT_EQ(send(*s.driver, "get lblCosto 11 fontsize"), "20.25");
  EXPECT_EQ(send(*s.driver, "get lblCosto 10 fontsize"), "36.45");
  // A click lands on the same element at any size.
  send(*s.driver, "advance 3000");
  EXPECT_EQ(send(*s.driver, "tap 960 980"), "TxtGiocatore");
}

}  // namespace
}  // namespace tramberla::test
