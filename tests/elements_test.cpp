#include <gtest/gtest.h>

#include "test_support.h"

namespace tramberla::test {
namespace {

struct Tap {
  int x, y;
  const char* receiver;
};

TEST(HitTest, TheSplashCoversEverything) {
  DataTree tree;
  auto s = start(tree);
  EXPECT_EQ(send(*s.driver, "tap 500 400"), "ImgSplash");
  EXPECT_EQ(send(*s.driver, "tap 20 300"), "ImgSplash");
  EXPECT_EQ(send(*s.driver, "tap 1024 10"), "none");
}

TEST(HitTest, StackingOnTheStartScreen) {
  DataTree tree;
  auto s = start(tree);
  send(*s.driver, "advance 3000");
  const Tap taps[] = {
      {400, 300, "lblScritteVarie 7"},  // the rules text, over the leaderboards
      {183, 30, "FraRegole"},           // bare panel: the panel takes the click
      {2, 300, "ImgClick 1"},           // the strip left of corner card 1
      {70, 450, "ImgClick 1"},          // the click area lies over its caption
      {16, 133, "Form"},                // a frame takes no click: the background does
      {900, 100, "lblScritteVarie 8"},  // the credit caption over its picture
      {100, 60, "ImgIniziale 0"},
      {500, 700, "TxtGiocatore"},
      {500, 640, "lblScritteVarie 4"},
  };
  for (const Tap& t : taps) {
    EXPECT_EQ(send(*s.driver, "tap " + std::to_string(t.x) + " " + std::to_string(t.y)), t.receiver)
        << t.x << "," << t.y;
  }
}

TEST(HitTest, ExitPanelLeavesTwoStripsOfTheNamePanel) {
  DataTree tree;
  auto s = start(tree);
  send(*s.driver, "advance 3000");
  send(*s.driver, "key 27");
  EXPECT_EQ(send(*s.driver, "tap 837 700"), "FraCasella");  // right strip, 10 twips
  EXPECT_EQ(send(*s.driver, "tap 500 739"), "FraCasella");  // bottom strip, 15 twips
  EXPECT_EQ(send(*s.driver, "tap 190 700"), "FraEsci");
  EXPECT_EQ(send(*s.driver, "tap 470 130"), "lblEsci 0");
}

TEST(HitTest, HiddenAndRemovedCardsLetClicksThrough) {
  DataTree tree;
  auto s = start(tree);
  begin_game(*s.driver);
  EXPECT_EQ(send(*s.driver, "tap 100 100"), "ImgCarta 1");
  EXPECT_EQ(send(*s.driver, "tap 16 25"), "Form");  // frame of slot 1
  // Remove the triple that holds slot 1.
  for (const auto& [card, slots] : slots_by_card(*s.driver)) {
    if (slots[0] != 1) continue;
    for (int slot : slots) send(*s.driver, "click ImgCarta " + std::to_string(slot));
  }
  send(*s.driver, "advance 2250");
  EXPECT_EQ(send(*s.driver, "get ImgCarta 1 visible"), "0");
  EXPECT_EQ(send(*s.driver, "tap 100 100"), "Form");
}

// Arrays counted from 1 leave slot 0 unused: it must not quietly stand for
// whatever element happens to be first in the table.
TEST(ElementIds, AnUnusedSlotNamesNoElement) {
  DataTree tree;
  auto s = start(tree);
  const Window& w = s.driver->window();
  for (int unused : {w.ids.ImgCarta[0], w.ids.ShpCarta[0], w.ids.ImgClick[0]}) {
    EXPECT_EQ(unused, kNoElement);
#if GTEST_HAS_DEATH_TEST  // none where a test cannot fork: WebAssembly under node
    EXPECT_DEBUG_DEATH(w.elements.at(unused), "no such element");
#endif
  }
}

}  // namespace
}  // namespace tramberla::test
