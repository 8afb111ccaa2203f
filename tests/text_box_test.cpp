// The name box as an ordinary text box: who gets the keys, selection, moves
// and deletions by words, the clipboard, the mouse's caret and the input
// method's composition.
#include "window/text_box.h"

#include <gtest/gtest.h>

#include "base/clipboard.h"
#include "game/game.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

// Members are built in the order they are declared: the tree, then the driver over it, then
// references into that driver. Moving `s` above `tree` would start a driver over a folder that
// does not yet exist.
class NameBox : public ::testing::Test {
 protected:
  DataTree tree;
  Started s = start(tree);
  Driver& d = *s.driver;
  Window& w = d.window();
  // Every test starts after the same advance that begin_game makes first.
  void SetUp() override { send(d, "advance 3000"); }
  std::string get(const std::string& what) { return send(d, "get " + what); }
  std::string name() { return get("TxtGiocatore"); }
  // The ctrl line before typing makes the typed text replace the whole default name. Each call
  // therefore starts from the same text.
  void focus_with(const std::string& text) {
    send(d, "click TxtGiocatore");
    send(d, "key 65 ctrl");
    send(d, "type " + text);
  }
};

// All offsets are in bytes. "Nicolò" takes 7 bytes, so from offset 3 the next word starts at 8 and
// the word around runs 0..7. In "D'Angelo" the apostrophe ends a word, so from the end the
// previous word starts at 2.
TEST(Words, BoundariesOnUtf8Text) {
  struct Case {
    std::string_view text;
    size_t from, previous, next, first, last;
  };
  // "Nicolò" has a two-byte letter: it stays inside its word.
  const Case cases[] = {
      {"Anna Maria", 10, 5, 10, 5, 10}, {"Anna Maria", 0, 0, 5, 0, 4},      {"Anna Maria", 4, 0, 5, 4, 5},
      {"Anna  Maria", 6, 0, 11, 6, 11}, {"Nicolò Rossi", 13, 8, 13, 8, 13}, {"Nicolò Rossi", 3, 0, 8, 0, 7},
      {"D'Angelo", 8, 2, 8, 2, 8},      {"D'Angelo", 1, 0, 2, 1, 2},        {"", 0, 0, 0, 0, 0},
      {"..a", 0, 0, 2, 0, 2},
  };
  // Every case is checked even after a mismatch, and each message names the text and the offset.
  for (const Case& c : cases) {
    EXPECT_EQ(previous_word(c.text, c.from), c.previous) << c.text << " @" << c.from;
    EXPECT_EQ(next_word(c.text, c.from), c.next) << c.text << " @" << c.from;
    const auto [first, last] = word_around(c.text, c.from);
    EXPECT_EQ(first, c.first) << c.text << " @" << c.from;
    EXPECT_EQ(last, c.last) << c.text << " @" << c.from;
  }
}

TEST_F(NameBox, KeysEditTheSelectionAndMoveByWords) {
  struct Case {
    const char* keys;  // driver lines after the name "Anna Maria Rossi" is typed, caret at its end
    const char* name;
    const char* selection;
    const char* caret;
  };
  // Each `keys` value holds driver lines joined by '|'. For example, "key 37 ctrl shift" extends a
  // selection back over "Rossi", from the end at 16 to 11.
  const Case cases[] = {
      {"key 36 shift|type Bice", "Bice", "", "4"},
      {"key 37 shift|key 37 shift|key 37 shift|key 8", "Anna Maria Ro", "", "13"},
      {"key 37 ctrl shift", "Anna Maria Rossi", "Rossi", "11"},
      {"key 37 ctrl|key 37 ctrl|key 8 ctrl", "Maria Rossi", "", "0"},
      {"key 37 ctrl|key 8 ctrl", "Anna Rossi", "", "5"},
      {"key 36|key 46 ctrl", "Maria Rossi", "", "0"},
      {"key 36|key 39 ctrl|key 39 ctrl shift|key 46", "Anna Rossi", "", "5"},
      {"key 36 shift|key 39", "Anna Maria Rossi", "", "16"},
      {"key 36 shift|key 37", "Anna Maria Rossi", "", "0"},
      {"key 65 ctrl|key 46", "", "", "0"},
      {"key 37 ctrl shift|type \\b", "Anna Maria ", "", "11"},
      {"key 36|key 35 shift", "Anna Maria Rossi", "Anna Maria Rossi", "16"},
  };
  // Every case gets its own tree and driver, so no case sees another's text, caret or clipboard;
  // the fixture's driver `d` plays no part here.
  for (const Case& c : cases) {
    DataTree other;
    auto t = start(other);
    Driver& e = *t.driver;
    send(e, "advance 3000");
    send(e, "click TxtGiocatore");
    send(e, "key 65 ctrl");
    send(e, "type Anna Maria Rossi");
    std::string keys = c.keys;
    // When no '|' is left, substr runs to the end and `at` becomes npos, which ends the loop: "key
    // 36|key 46 ctrl" sends "key 36" and then "key 46 ctrl".
    for (size_t at = 0; at != std::string::npos;) {
      const size_t bar = keys.find('|', at);
      send(e, keys.substr(at, bar == std::string::npos ? bar : bar - at));
      at = bar == std::string::npos ? bar : bar + 1;
    }
    EXPECT_EQ(send(e, "get TxtGiocatore"), c.name) << c.keys;
    EXPECT_EQ(send(e, "get TxtGiocatore selection"), c.selection) << c.keys;
    EXPECT_EQ(send(e, "get TxtGiocatore caret"), c.caret) << c.keys;
  }
}

TEST_F(NameBox, CopyCutAndPasteGoThroughTheClipboard) {
  focus_with("Nicolò Bianchi");
  send(d, "key 37 ctrl shift");
  send(d, "key 67 ctrl");
  // A bare "clipboard" line reads the driver's clipboard, and "clipboard Verdi" sets it.
  EXPECT_EQ(send(d, "clipboard"), "Bianchi");
  send(d, "key 36");
  send(d, "key 86 ctrl");
  // The paste goes in at the caret moved to the start, ahead of the existing name.
  EXPECT_EQ(name(), "BianchiNicolò Bianchi");
  send(d, "key 65 ctrl");
  send(d, "key 88 ctrl");
  EXPECT_EQ(send(d, "clipboard"), "BianchiNicolò Bianchi");
  EXPECT_EQ(name(), "");
  send(d, "clipboard Verdi");
  send(d, "key 45 shift");
  send(d, "key 36 shift");
  send(d, "key 45 ctrl");
  EXPECT_EQ(name(), "Verdi");
  EXPECT_EQ(send(d, "clipboard"), "Verdi");
  // The last steps select the final "i", and the shifted 46 removes it into the clipboard, leaving
  // "Verd".
  send(d, "key 39");
  send(d, "key 37 shift");
  send(d, "key 46 shift");
  EXPECT_EQ(name(), "Verd");
  EXPECT_EQ(send(d, "clipboard"), "i");
  EXPECT_EQ(send(d, "focus"), "TxtGiocatore");
}

TEST_F(NameBox, PastedTextStaysOnOneLineAndReplacesTheSelection) {
  focus_with("Anna");
  // This clipboard is local and handed straight to deliver_key, so the driver's own clipboard is
  // untouched.
  MemoryClipboard clipboard;
  clipboard.set_text("Bi\tan\r\nca\n");
  send(d, "key 37 shift");
  deliver_key(w, 'V', 2, &clipboard);
  // The tab, the CR and the LFs are dropped, and the rest replaces the selected "a": "Ann" +
  // "Bianca".
  EXPECT_EQ(name(), "AnnBianca");
  deliver_key(w, 'V', 2 | 4, &clipboard);  // AltGr+V types, it is no shortcut
  EXPECT_EQ(name(), "AnnBianca");
}

// Each key line must still answer without "error" while the panel shows, yet none of them may
// change the box.
TEST_F(NameBox, WhileTheExitPanelAsksTheBoxTakesNoKeyAndNoText) {
  focus_with("Anna");
  send(d, "key 37 shift");
  send(d, "key 27");
  ASSERT_EQ(get("FraEsci visible"), "1");
  for (const char* line : {"key 8", "key 46", "key 36", "key 65 ctrl", "key 88 ctrl", "key 9"}) {
    send(d, line);
  }
  EXPECT_EQ(send(d, "type zz"), "ignored");
  EXPECT_FALSE(deliver_composition(w, "あ"));
  EXPECT_EQ(get("FraEsci visible"), "1");
  send(d, "key 27");
  EXPECT_EQ(get("FraEsci visible"), "1");
  // Enter answers the question, "No" first, and starts no game behind it.
  send(d, "key 13");
  EXPECT_EQ(get("FraEsci visible"), "0");
  EXPECT_EQ(get("TmrDistribuisci"), "0");
  EXPECT_EQ(name(), "Anna");
  // The selection and caret from before the panel survive its closing.
  EXPECT_EQ(get("TxtGiocatore selection"), "a");
  EXPECT_EQ(get("TxtGiocatore caret"), "3");
  EXPECT_EQ(send(d, "focus"), "TxtGiocatore") << "the box keeps the focus through the question";
  send(d, "type ina");
  EXPECT_EQ(name(), "Annina");
  send(d, "key 13");
  EXPECT_EQ(get("TmrDistribuisci"), "1");
}

TEST_F(NameBox, TabAndEnterGiveTheFocusButOnlyEnterInTheBoxStartsAGame) {
  // The focus starts on the form, not on the box.
  EXPECT_EQ(send(d, "focus"), "Form");
  send(d, "key 9");
  EXPECT_EQ(send(d, "focus"), "TxtGiocatore");
  EXPECT_EQ(get("TxtGiocatore selection"), "Giocatore") << "tabbed into, the field is selected";
  send(d, "type Zoe");
  EXPECT_EQ(name(), "Zoe");

  DataTree other;
  auto t = start(other);
  Driver& e = *t.driver;
  send(e, "advance 3000");
  // The first Enter only focuses the box, with the caret after the 9 characters of "Giocatore";
  // the second one starts the deal.
  send(e, "key 13");
  EXPECT_EQ(send(e, "get TmrDistribuisci"), "0");
  EXPECT_EQ(send(e, "focus"), "TxtGiocatore");
  EXPECT_EQ(send(e, "get TxtGiocatore caret"), "9");
  send(e, "key 13");
  EXPECT_EQ(send(e, "get TmrDistribuisci"), "1");
  send(e, "key 9");
  EXPECT_EQ(send(e, "focus"), "Form") << "the hidden box takes no focus during the game";
}

TEST_F(NameBox, NoFocusFromTheKeyboardDuringTheSplashOrUnderTheExitPanel) {
  DataTree other;
  auto t = start(other);
  // Without the fixture's advance, this driver is still on the splash.
  send(*t.driver, "key 9");
  EXPECT_EQ(send(*t.driver, "focus"), "Form");
  send(d, "key 27");
  send(d, "key 9");
  send(d, "key 13");
  EXPECT_EQ(send(d, "focus"), "Form");
}

TEST_F(NameBox, TheMousePlacesTheCaretDragsAndSelectsWordsAndAll) {
  send(d, "click TxtGiocatore");
  send(d, "key 65 ctrl");
  send(d, "type Anna Maria");
  // Judged by the results: the second argument counts clicks (1 places the caret, 2 takes the
  // word, 3 takes everything) and `true` extends the selection. The drag from 2 to 7 selects "na
  // Ma", and the extended press at 9 grows it to "na Mari".
  deliver_box_press(w, 2, 1, false);
  EXPECT_EQ(get("TxtGiocatore caret"), "2");
  deliver_box_drag(w, 7);
  EXPECT_EQ(get("TxtGiocatore selection"), "na Ma");
  deliver_box_press(w, 9, 1, true);
  EXPECT_EQ(get("TxtGiocatore selection"), "na Mari");
  deliver_box_press(w, 6, 2, false);
  EXPECT_EQ(get("TxtGiocatore selection"), "Maria");
  deliver_box_press(w, 6, 3, false);
  EXPECT_EQ(get("TxtGiocatore selection"), "Anna Maria");
  send(d, "click TxtGiocatore");
  EXPECT_EQ(get("TxtGiocatore selection"), "Anna Maria") << "the release of the press keeps what it chose";
}

TEST_F(NameBox, AClickFocusesTheBoxWithTheCaretWhereItWasPressed) {
  // A press on an unfocused box focuses it and places the caret at once; typing then goes in at
  // offset 3.
  deliver_box_press(w, 3, 1, false);
  EXPECT_EQ(send(d, "focus"), "TxtGiocatore");
  EXPECT_EQ(get("TxtGiocatore caret"), "3");
  send(d, "type X");
  EXPECT_EQ(name(), "GioXcatore");
}

// A tap measures the name as the window does, with the advance widths of
// the box's face (Times New Roman bold, 24 pixels on this 1024x768 screen):
// the box spans columns 392..623, and a name that fits stands in its middle.
TEST_F(NameBox, ATapPutsTheFocusAndTheCaretAtTheCharacterTapped) {
  // "Giocatore", 101 pixels wide, from column 457: "Gio|catore" at 494.
  EXPECT_EQ(send(d, "focus"), "Form");
  // The tap answers with the control it hit. Column 497 is nearer the 494 boundary after "Gio"
  // than any other, so the caret lands at 3.
  EXPECT_EQ(send(d, "tap 497 696"), "TxtGiocatore");
  EXPECT_EQ(send(d, "focus"), "TxtGiocatore");
  EXPECT_EQ(get("TxtGiocatore caret"), "3");
  send(d, "type X");
  EXPECT_EQ(name(), "GioXcatore");

  struct Tap {
    int column;
    const char* caret;
  };
  // "Anna Maria", 126 pixels wide, from column 445.
  const Tap fits[] = {{400, "0"}, {448, "0"}, {465, "1"}, {505, "5"}, {545, "7"}, {620, "10"}};
  for (const Tap& t : fits) {
    focus_with("Anna Maria");
    EXPECT_EQ(send(d, "tap " + std::to_string(t.column) + " 696"), "TxtGiocatore");
    EXPECT_EQ(get("TxtGiocatore caret"), t.caret) << "column " << t.column;
    EXPECT_EQ(get("TxtGiocatore selection"), "") << "column " << t.column;
  }

  // Sixty characters, 645 pixels: with the caret at the end the box shows
  // the last 226 of them, after Home the first.
  const std::string long_name = "Giovanni Rossi Giovanni Rossi Giovanni Rossi Giovanni Rossi ";
  // With the caret at the end, the view is scrolled to the name's tail, so the right edge maps to
  // 59 and 60. After the jump to the start, the same box maps column 489 to 8.
  const Tap at_the_end[] = {{400, "39"}, {495, "48"}, {614, "59"}, {621, "60"}};
  for (const Tap& t : at_the_end) {
    focus_with(long_name);
    send(d, "tap " + std::to_string(t.column) + " 696");
    EXPECT_EQ(get("TxtGiocatore caret"), t.caret) << "column " << t.column;
  }
  send(d, "key 36");
  send(d, "tap 489 696");
  EXPECT_EQ(get("TxtGiocatore caret"), "8");
}

TEST_F(NameBox, TheCompositionReplacesTheSelectionAndWaitsForItsText) {
  focus_with("Anna");
  send(d, "key 37 shift");
  // The composition removes the selected "a" at once and keeps its text in w.preedit, apart from
  // the name.
  EXPECT_TRUE(deliver_composition(w, "に"));
  EXPECT_EQ(name(), "Ann");
  EXPECT_EQ(w.preedit, "に");
  // An empty composition ends it, and only the typed text enters the name.
  deliver_composition(w, "");
  send(d, "type 日本");
  EXPECT_EQ(name(), "Ann日本");
  // The caret counts characters, not bytes: "Ann日本" is 9 bytes and 5 characters.
  EXPECT_EQ(get("TxtGiocatore caret"), "5");
}

}  // namespace
}  // namespace tramberla::test
