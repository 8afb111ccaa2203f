/*
 * Tests the keyboard's part in the game in two layers. First, the pure functions `cursor_target`
 * and `first_present_slot` are checked over a table of 18 slots, treated as three rows of six.
 * Then whole runs are driven through `Driver` commands. Several tests start a mouse run and a
 * keyboard run from twin data trees and assert after each step that the reported state matches.
 * `audio_log` is called before snapshots are compared, so each comparison covers only the sounds
 * since the previous call.
 */
#include "game/keyboard.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

#include "test_support.h"

namespace tramberla::test {
namespace {

// --- Where the arrows take the cursor ---

// A table from the slots 1..18 that have left it.
SlotsPresent table_without(std::vector<int> removed) {
  // Starts from a full table and clears each listed slot. `slot_of_number` turns the 1-based
  // number into the index the array and `cursor_target` use.
  SlotsPresent present;
  present.fill(true);
  for (int s : removed) present[slot_of_number(s)] = false;
  return present;
}

// The three slots of column `c`, one per row; for example, `column(3)` is {3, 9, 15}.
std::vector<int> column(int c) { return {c, c + 6, c + 12}; }
// Takes `a` by value and returns it with `b` appended, so calls can nest to remove several columns
// at once.
std::vector<int> joined(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One table case: `from` and `to` are slot numbers 1..18, and `what` names the case in a failure
// message.
struct Move {
  const char* what;
  std::vector<int> removed;
  int from;  // slot 1..18
  CursorMove move;
  int to;
};

TEST(CursorTarget, ArrowsWrapSkipAndFindTheNearestLine) {
  using enum CursorMove;
  // Worked case "left first": with column 3 gone, slot 3 sits in row 1 of that column. Columns 2
  // and 4 are equally near, and the expected 14 is column 2, reached by wrapping Up from row 1 to
  // row 3.
  const Move moves[] = {
      {"right along the row", {}, 1, Right, 2},
      {"right from a row's end to the next row", {}, 6, Right, 7},
      {"right from the last card to the first", {}, 18, Right, 1},
      {"left from a row's start to the row above", {}, 7, Left, 6},
      {"left from the first card to the last", {}, 1, Left, 18},
      {"down along the column", {}, 8, Down, 14},
      {"down wraps within the column", {}, 14, Down, 2},
      {"up wraps within the column", {}, 3, Up, 15},
      {"right skips removed cards", {2, 3}, 1, Right, 4},
      {"left skips removed cards and wraps", {1, 18}, 2, Left, 17},
      {"down skips a removed card", {10}, 4, Down, 16},
      {"from a removed card the next one along", {8}, 8, Right, 9},
      {"from a removed card up its column", {9}, 9, Up, 3},
      {"right past a gone row", {7, 8, 9, 10, 11, 12}, 4, Right, 5},
      {"right from a gone row", {7, 8, 9, 10, 11, 12}, 9, Right, 13},
      {"a card alone in its column: the nearest column", {5, 17}, 11, Down, 16},
      {"a gone column: the nearest one, the arrow's way", column(1), 1, Down, 8},
      {"a gone column: the nearest one, left first", column(3), 3, Up, 14},
      {"a gone column, its neighbours too", joined(column(1), joined(column(2), column(3))), 2, Down, 10},
      {"a gone column, the row below down the nearest", joined(column(4), {3}), 4, Down, 9},
      {"the last card keeps the cursor", {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18}, 10, Up, 10},
      {"an empty table keeps the cursor", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 5, Left, 5},
  };
  for (const Move& m : moves) {
    EXPECT_EQ(slot_number(cursor_target(table_without(m.removed), slot_of_number(m.from), m.move)), m.to) << m.what;
  }
  // Whatever has left the table, the arrows reach every card still on it.
  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    SlotsPresent present;
    // Each slot is present or removed with even odds, so whole rows and columns may be gone, or
    // the entire table.
    for (bool& p : present) p = random() % 2;
    // The start may be a removed slot, as the cursor can be left on a card that has gone.
    const int start = static_cast<int>(random() % kSlots);
    // The start itself is not marked, so it counts as reached only if some arrow leads back to it.
    SlotsPresent reached{};
    std::vector<int> frontier = {start};
    // Depth-first search over all four arrows from every slot reached so far; each slot is pushed
    // once, when first marked.
    while (!frontier.empty()) {
      const int at = frontier.back();
      frontier.pop_back();
      for (CursorMove m : {CursorMove::Left, CursorMove::Right, CursorMove::Up, CursorMove::Down}) {
        const int to = cursor_target(present, at, m);
        if (!reached[to]) {
          reached[to] = true;
          frontier.push_back(to);
        }
      }
    }
    // Only present slots must be reached; a removed slot may or may not be.
    for (int s = 0; s < kSlots; ++s) ASSERT_TRUE(!present[s] || reached[s]) << "slot " << slot_number(s);
  }
  // The first present slot follows number order, so removing columns 1 and 2 also removes slots 1
  // and 2, and 3 is still first.
  EXPECT_EQ(slot_number(first_present_slot(table_without({1, 2}))), 3);
  EXPECT_EQ(first_present_slot(table_without(joined(column(1), column(2)))), slot_of_number(3));
  EXPECT_EQ(first_present_slot(table_without({})), slot_of_number(1));
}

// --- The keyboard in the game ---

std::string key(int code) { return "key " + std::to_string(code); }
constexpr int kF2 = 113, kF3 = 114, kF4 = 115, kSpace = 32, kEnter = 13, kEsc = 27;
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// Moves the cursor onto slot 1..18 with Down and Right alone.
void cursor_to(Driver& d, int slot) {
  // A hidden cursor is first shown by an arrow without moving; Right is used here only to bring it
  // up.
  if (send(d, "get Cursore mark") == "0") send(d, key(kRight));
  // Forty presses bound the walk, so a cursor that cycles without reaching the slot ends in `FAIL`
  // rather than hanging.
  for (int k = 0; k < 40; ++k) {
    const int at = std::stoi(send(d, "get Cursore"));
    if (at == slot) return;
    // Down while the row differs, then Right along the row; for example, from 1 to 15 it goes
    // 1→7→13 by Down, then 13→14→15 by Right. Removed cards can make the path longer.
    send(d, key((at - 1) / 6 != (slot - 1) / 6 ? kDown : kRight));
  }
  FAIL() << "the cursor does not reach slot " << slot;
}

// What a click or a key can change, and what the player hears of it.
std::string state(Driver& d) {
  // Price label, click count, the `lblPuoiGiocare` caption, then " s" for each marked card label
  // and " -s" for each hidden card image, then the sounds since the last `audio_log` call.
  std::string out =
      send(d, "get lblPrezzo 0") + " n" + send(d, "get lblNClick") + " open " + send(d, "get lblPuoiGiocare") + " up";
  for (int s = 1; s <= 18; ++s) {
    if (send(d, "get lblCarta " + std::to_string(s) + " mark") == "1") out += " " + std::to_string(s);
    if (send(d, "get ImgCarta " + std::to_string(s) + " visible") == "0") out += " -" + std::to_string(s);
  }
  for (const auto& [channel, command] : audio_log(d)) out += " " + std::to_string(channel) + command;
  return out;
}

// Marks a step that clicks the empty table rather than a card.
struct Background {};
using Step = std::variant<int, Background, long long>;  // a slot, the bare table, or a wait in ms

TEST(KeyboardPlay, SpaceAndEnterClickTheCardUnderTheCursorAsTheMouseDoes) {
  // One copy of the game to a data folder: a tree each, the same seed.
  DataTree mouse_tree, keys_tree;
  auto mouse_run = start(mouse_tree, 7), keys_run = start(keys_tree, 7);
  Driver &mouse = *mouse_run.driver, &keyboard = *keys_run.driver;
  begin_game(mouse);
  begin_game(keyboard);
  // `a` and `b` are the slot lists of the first two cards in `cards`' order; each step below uses
  // up to three slots of each, as a triple.
  const auto cards = slots_by_card(mouse);
  ASSERT_EQ(slots_by_card(keyboard), cards);
  const std::vector<int>& a = cards.begin()->second;
  const std::vector<int>& b = std::next(cards.begin())->second;
  // The `LL` suffix puts a wait into the `long long` alternative; a plain number would be taken as
  // a slot.
  const Step steps[] = {
      a[0], b[0],   a[0],         1650LL,  // a failed attempt; a click on a card waiting to turn back
      a[0], a[1],   a[1],         a[2],    // a card already face up is refused; a triple
      a[2], 2250LL, Background{},          // the place of a card that left
      b[0], b[1],   b[2],         2250LL,
  };
  // Drains the sounds of the start and the deal from both runs, so the first comparison covers
  // only the first step.
  audio_log(mouse);
  audio_log(keyboard);
  // Alternates Space and Enter, so each key is checked against the mouse on some step.
  bool space = true;
  for (const Step& step : steps) {
    if (const int* slot = std::get_if<int>(&step)) {
      send(mouse, "click ImgCarta " + std::to_string(*slot));
      cursor_to(keyboard, *slot);
      send(keyboard, key(space ? kSpace : kEnter));
      space = !space;
    } else if (std::holds_alternative<Background>(step)) {
      send(mouse, "click Form");
      // After the wait, the cursor still rests on `a[2]`'s emptied place, so Space there must act
      // like a click on the bare table.
      send(keyboard, key(kSpace));
    } else {
      const std::string wait = "advance " + std::to_string(std::get<long long>(step));
      send(mouse, wait);
      send(keyboard, wait);
    }
    // Compared after every step, so a mismatch names the step where the two runs part.
    ASSERT_EQ(state(keyboard), state(mouse));
  }
  EXPECT_EQ(send(keyboard, "get lblPrezzo 0"), "10");
}

// Members are initialised in declaration order, which is required here: `start` needs `tree`, and
// `d` refers into `s`.
class Keyboard : public ::testing::Test {
 protected:
  DataTree tree;
  Started s = start(tree, 3);
  Driver& d = *s.driver;
  std::string get(const std::string& what) { return send(d, "get " + what); }
};

TEST_F(Keyboard, TheCursorShowsAtTheFirstArrowOnceTheTableIsDealtAndAMouseClickHidesIt) {
  // The three-second advance comes before any input, as in every test of this document.
  send(d, "advance 3000");
  send(d, key(kDown));
  EXPECT_EQ(get("Cursore mark"), "0") << "no table between games";
  send(d, "click TxtGiocatore");
  send(d, key(kEnter));
  send(d, "advance 300");
  send(d, key(kRight));
  EXPECT_EQ(get("Cursore mark"), "0") << "not during the deal";
  // Together with the earlier 300 ms, 5400 ms in all, the same wait other tests use for the deal
  // to finish.
  send(d, "advance 5100");
  send(d, key(kSpace));
  EXPECT_EQ(get("Cursore mark"), "0") << "only the arrows bring it";
  EXPECT_EQ(get("lblPrezzo 0"), "0");
  send(d, key(kUp));
  EXPECT_EQ(get("Cursore mark"), "1");
  EXPECT_EQ(get("Cursore"), "1") << "the first arrow shows it on the first card";
  send(d, key(kUp));
  EXPECT_EQ(get("Cursore"), "13");
  send(d, "click Form");
  EXPECT_EQ(get("Cursore mark"), "0");
  send(d, key(kLeft));
  EXPECT_EQ(get("Cursore mark"), "1");
  EXPECT_EQ(get("Cursore"), "13") << "it comes back where it was";
  send(d, "tap 5 5");
  // A tap anywhere hides the cursor, as a click on `Form` does.
  EXPECT_EQ(get("Cursore mark"), "0");
  // A paused game only resumes at a key.
  send(d, key(kDown));
  send(d, "focus lost");
  send(d, key(kDown));
  EXPECT_EQ(get("FraPausa visible"), "0");
  EXPECT_EQ(get("Cursore"), "13");
  // Down from 13, the last row, wraps to 1, and Left from 1 wraps to 18.
  send(d, key(kDown));
  EXPECT_EQ(get("Cursore"), "1");
  send(d, key(kLeft));
  EXPECT_EQ(get("Cursore"), "18");
  // No table, no cursor; the next game's first arrow finds the first card.
  play_perfect_game(d);
  send(d, key(kRight));
  EXPECT_EQ(get("Cursore mark"), "0");
  send(d, "click TxtGiocatore");
  send(d, key(kEnter));
  send(d, "advance 5400");
  EXPECT_EQ(get("Cursore mark"), "0");
  send(d, key(kLeft));
  EXPECT_EQ(get("Cursore"), "1");
}

TEST_F(Keyboard, TheNameBoxKeepsItsArrowsAndEnter) {
  send(d, "advance 3000");
  send(d, "click TxtGiocatore");
  const std::string caret = get("TxtGiocatore caret");
  send(d, key(kLeft));
  EXPECT_EQ(std::stoi(get("TxtGiocatore caret")), std::stoi(caret) - 1);
  send(d, key(kF2));
  // F2 still acts on the sound switch from the name box, and the box keeps the focus.
  EXPECT_EQ(get("lblScritteVarie 0"), "Audio: No") << "the corner keys are no editing keys";
  EXPECT_EQ(send(d, "focus"), "TxtGiocatore");
  send(d, key(kEnter));
  EXPECT_EQ(get("TmrDistribuisci"), "1");
}

// Each corner key against the click on its card, between games and during one.
TEST(KeyboardCorners, F2F3F4AreTheCornerCardsClicks) {
  // Each F key paired with the `ImgClick` corner that it must imitate.
  const struct { int key, card; } corners[] = {{kF2, 1}, {kF3, 2}, {kF4, 3}};
  auto look = [](Driver& d) {
    std::string out;
    for (int i = 0; i <= 3; ++i) out += send(d, "get lblScritteVarie " + std::to_string(i)) + "|";
    out += send(d, "get FraRegole visible") + send(d, "get FraClassifica visible");
    for (const auto& [channel, command] : audio_log(d)) out += " " + std::to_string(channel) + command;
    return out;
  };
  for (const auto& c : corners) {
    DataTree mouse_tree, keys_tree;
    auto mouse_run = start(mouse_tree), keys_run = start(keys_tree);
    Driver &mouse = *mouse_run.driver, &keyboard = *keys_run.driver;
    for (Driver* d : {&mouse, &keyboard}) send(*d, "advance 3000");
    const std::string before = look(keyboard);
    // Discards the mouse run's sounds so far, matching the drain inside the `before` snapshot.
    look(mouse);
    for (int k = 0; k < 3; ++k) {
      send(mouse, "click ImgClick " + std::to_string(c.card));
      send(keyboard, key(c.key));
      // `c.key - 111` prints the F number, e.g. 113 − 111 = 2 for F2.
      ASSERT_EQ(look(keyboard), look(mouse)) << "F" << c.key - 111;
    }
    // Three presses, an odd count, must leave the menu changed from where it began.
    EXPECT_NE(look(keyboard), before);
    // Hidden with the side menu during a game, and unheard under the exit question.
    begin_game(keyboard);
    audio_log(keyboard);
    const std::string playing = look(keyboard);
    send(keyboard, key(c.key));
    EXPECT_EQ(look(keyboard), playing);
    play_perfect_game(keyboard);
    // Esc after the game opens the exit question; the corner key must then change nothing and make
    // no sound.
    send(keyboard, key(kEsc));
    audio_log(keyboard);
    const std::string asking = look(keyboard);
    send(keyboard, key(c.key));
    EXPECT_EQ(look(keyboard), asking);
  }
}

// The exit question's keys against the clicks on its answers.
TEST(KeyboardExit, TheQuestionAnswersToItsKeysAsToClicks) {
  const struct {
    std::vector<std::string> keys, clicks;
  } cases[] = {
      {{"key 78"}, {"click lblEsci 1"}},
      {{"key 78 shift"}, {"click lblEsci 1"}},
      {{"key 83"}, {"click lblEsci 0"}},
      {{"key 13"}, {"click lblEsci 1"}},
      {{"key 37", "key 13"}, {"click lblEsci 0"}},
      {{"key 37", "key 39", "key 13"}, {"click lblEsci 1"}},
      {{"key 27", "key 32", "key 40", "key 38", "key 65", "key 9", "key 78 ctrl"}, {}},
      {{"key 83", "key 78", "key 13", "key 37"}, {"click lblEsci 0", "click lblEsci 1"}},
  };
  auto look = [](Driver& d) {
    std::string out = send(d, "get FraEsci visible") + send(d, "get TmrEsci") + send(d, "get lblScritteVarie 9") +
                      send(d, "get lblScritteVarie 3 backcolor") + send(d, "focus");
    for (const auto& [channel, command] : audio_log(d)) out += " " + std::to_string(channel) + command;
    return out;
  };
  for (const auto& c : cases) {
    DataTree mouse_tree, keys_tree;
    auto mouse_run = start(mouse_tree, 5), keys_run = start(keys_tree, 5);
    Driver &mouse = *mouse_run.driver, &keyboard = *keys_run.driver;
    // Both runs reach the open exit question the same way: past the splash, into the name box,
    // then Esc.
    for (Driver* d : {&mouse, &keyboard}) {
      send(*d, "advance 3000");
      send(*d, "click TxtGiocatore");
      send(*d, key(kEsc));
    }
    for (const std::string& k : c.keys) send(keyboard, k);
    for (const std::string& click : c.clicks) mouse.execute(click);
    EXPECT_EQ(look(keyboard), look(mouse)) << c.keys.front();
  }
}

TEST_F(Keyboard, TheChosenAnswerStartsAtNoAndIsMarkedOnlyForTheKeyboard) {
  begin_game(d);
  // Shows the cursor on slot 1 before the question opens.
  send(d, key(kRight));
  send(d, key(kEsc));
  EXPECT_EQ(get("SceltaEsci"), "No");
  EXPECT_EQ(get("SceltaEsci mark"), "1");
  send(d, key(kLeft));
  EXPECT_EQ(get("SceltaEsci"), "Sì");
  send(d, key(kEsc));
  EXPECT_EQ(get("FraEsci visible"), "1") << "Esc leaves it open";
  EXPECT_EQ(get("SceltaEsci"), "Sì") << "and the choice as it was";
  send(d, key(kRight));
  send(d, key(kRight));
  // Down while the question is open must leave the table cursor on 1.
  send(d, key(kDown));
  EXPECT_EQ(get("SceltaEsci"), "No");
  EXPECT_EQ(get("Cursore"), "1") << "the table's keys wait for the answer";
  send(d, key(kEnter));
  EXPECT_EQ(get("FraEsci visible"), "0");
  EXPECT_EQ(get("lblPrezzo 0"), "0") << "the Enter that answered clicked no card";
  // Down now moves from 1 to 7, so the table's keys are back once the question closes.
  send(d, key(kDown));
  EXPECT_EQ(get("Cursore"), "7");
  // Opened by the mouse, the choice is marked once a key moves it.
  play_perfect_game(d);
  send(d, "click ImgClick 4");
  EXPECT_EQ(get("SceltaEsci"), "No");
  EXPECT_EQ(get("SceltaEsci mark"), "0");
  send(d, key(kLeft));
  EXPECT_EQ(get("SceltaEsci mark"), "1");
  send(d, "click ImgClick 4");
  EXPECT_EQ(get("FraEsci visible"), "0");
  EXPECT_EQ(get("SceltaEsci mark"), "0");
  send(d, key(kEsc));
  EXPECT_EQ(get("SceltaEsci"), "No");
  // Key 83 answers Sì; the program then exits after 1500 ms.
  EXPECT_EQ(send(d, "key 83"), "ok");
  EXPECT_EQ(get("SceltaEsci"), "Sì");
  EXPECT_EQ(send(d, "advance 1500"), "exited");
}

}  // namespace
}  // namespace tramberla::test
