// The game's voice: what it says through a whole game, that it says nothing
// unless asked, the words it builds from the table, and the switch kept
// beside the settings without touching them.
#include "speech/speech.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "speech/words.h"
#include "test_support.h"
#include "window/window.h"

namespace tramberla::test {
namespace {

constexpr const char* kF6 = "key 117";
constexpr const char* kP = "key 80";

// Like start, but sets the voice option; std::nullopt leaves the switch to what the data tree
// stored.
Started start_with_voice(const DataTree& tree, std::optional<bool> voice) {
  DriverOptions options;
  options.candidates = std::vector<std::string>{tree.root()};
  options.voice = voice;
  Started started;
  started.driver = std::make_unique<Driver>(options);
  started.answer = started.driver->start();
  return started;
}

// What was said since the last look, one "say ..." or "stop" a line.
std::vector<std::string> said(Driver& d) {
  std::vector<std::string> lines;
  std::istringstream in(d.execute("speech"));
  // Reading stops at the "end" line.
  for (std::string line; std::getline(in, line) && line != "end";) lines.push_back(line);
  return lines;
}

// Two slots with different articles, for a failed attempt.
std::pair<int, int> two_different(Driver& d) {
  const auto by_card = slots_by_card(d);
  auto first = by_card.begin();
  // slots_by_card keys differ, so the first slot of its first two keys hold different articles; at
  // least two cards must be dealt.
  return {first->second[0], std::next(first)->second[0]};
}

TEST(Speech, AWholeGameIsSaidWhenTheVoiceIsOn) {
  DataTree tree;
  Started s = start(tree);
  ASSERT_EQ(s.answer, "ready");
  Driver& d = *s.driver;
  // Three seconds end the splash, which otherwise locks the controls.
  send(d, "advance 3000");
  // F6 turns the voice on and announces it; the clicks then toggle audio twice and music once, and
  // the third choice is clicked twice, naming leaderboards and then rules.
  send(d, kF6);
  send(d, "click ImgClick 1");
  send(d, "click ImgClick 1");
  send(d, "click ImgClick 2");
  send(d, "click ImgClick 3");
  send(d, "click ImgClick 3");
  EXPECT_EQ(said(d), (std::vector<std::string>{"say Voce: Sì", "say Audio: No", "say Audio: Sì", "say Musiche: No",
                                               "say Classifiche", "say Regole del Gioco"}));
  send(d, "click TxtGiocatore");
  send(d, "key 13");
  send(d, "advance 5400");
  const auto [a, b] = two_different(d);
  send(d, "click ImgCarta " + std::to_string(a));
  // After a click, P speaks the price of the clicked slot, here already uncovered; after the
  // failed pair turns back, one click has doubled the next price from 1 to 2 Euro.
  send(d, kP);
  send(d, "click ImgCarta " + std::to_string(b));
  send(d, "advance 1650");
  send(d, kP);
  play_perfect_game(d);
  // Esc asks to leave, N declines, Esc asks again, Left moves to "Sì" and Enter confirms, hence
  // the question twice and then the farewell.
  send(d, "key 27");
  send(d, "key 78");  // N
  send(d, "key 27");
  send(d, "key 37");  // Left, to "Sì"
  send(d, "key 13");
  EXPECT_EQ(said(d), (std::vector<std::string>{
                         "say Pane",
                         "say riga 1, colonna 3: carta già scoperta",
                         "say Formaggio",
                         "say riga 1, colonna 4: il prossimo click costa 2 Euro",
                         "say Pane",
                         "say Pane",
                         "say Pane, tris completato",
                         "say Formaggio",
                         "say Formaggio",
                         "say Formaggio, tris completato",
                         "say Miele",
                         "say Miele",
                         "say Miele, tris completato",
                         "say Calzini",
                         "say Calzini",
                         "say Calzini, tris completato",
                         "say Martello",
                         "say Martello",
                         "say Martello, tris completato",
                         "say Girasole",
                         "say Girasole",
                         "say Girasole, tris completato",
                         "say Risultato: 22 Euro spesi in 15 Secondi! Classifica degli Euro: primo posto. Classifica "
                         "dei Secondi: primo posto.",
                         "say Vuoi davvero uscire dal Gioco?",
                         "say Vuoi davvero uscire dal Gioco?",
                         "say Sì",
                         "say ...ai prossimi acquisti!",
                     }));
}

TEST(Speech, NothingIsSaidUnlessThePlayerAsks) {
  DataTree tree;
  Started s = start(tree);
  Driver& d = *s.driver;
  // A fresh tree has no stored switch, so the voice starts off.
  EXPECT_EQ(send(d, "get Voce"), "No");
  begin_game(d);
  send(d, kP);
  send(d, "click ImgCarta 1");
  send(d, kP);
  play_perfect_game(d);
  send(d, "click ImgClick 1");
  send(d, "key 27");
  EXPECT_EQ(said(d), std::vector<std::string>{});
  // F6 switches it off again, with the last words.
  send(d, kF6);
  // The second F6 still says "Voce: No" before falling silent, and the later click says nothing.
  send(d, kF6);
  send(d, "click ImgClick 1");
  EXPECT_EQ(said(d), (std::vector<std::string>{"say Voce: Sì", "say Voce: No"}));
}

TEST(Speech, PIsALetterInTheNameBoxAndThePauseSilencesTheVoice) {
  DataTree tree;
  Started s = start_with_voice(tree, true);
  Driver& d = *s.driver;
  send(d, "advance 3000");
  send(d, "click TxtGiocatore");
  ASSERT_EQ(send(d, "focus"), "TxtGiocatore");
  // With the name box focused, P is typed as a letter instead of asking a price.
  send(d, kP);
  EXPECT_EQ(said(d), std::vector<std::string>{});
  send(d, "key 13");
  send(d, "advance 5400");
  send(d, "click ImgCarta 5");
  said(d);
  // Losing the focus pauses the game and cuts the voice with a "stop".
  send(d, "focus lost");
  EXPECT_EQ(said(d), std::vector<std::string>{"stop"});
  send(d, "click Form");  // only resumes
  send(d, kP);
  EXPECT_EQ(said(d), std::vector<std::string>{"say riga 1, colonna 5: carta già scoperta"});
  // The cursor's first arrow says its card, and P then asks about that one.
  send(d, "key 39");
  send(d, kP);
  EXPECT_EQ(said(d), (std::vector<std::string>{"say riga 1, colonna 1, coperta",
                                               "say riga 1, colonna 1: il prossimo click costa 1 Euro"}));
}

TEST(Speech, TheSwitchIsRememberedBesideTheSettingsWhichKeepTheirBytes) {
  DataTree tree;
  const std::string voice_file = "Tramberla/Dati/Voce.txt";
  // The ASSERT inside the lambda only returns from the lambda, not from the test.
  const auto leave = [](Driver& d) {
    send(d, "key 27");
    send(d, "click lblEsci 0");
    ASSERT_EQ(send(d, "advance 1500"), "exited");
  };
  {
    // A run that never touched the voice leaves no file.
    Started s = start(tree);
    leave(*s.driver);
    EXPECT_FALSE(std::filesystem::exists(tree.path(voice_file)));
  }
  {
    Started s = start(tree);
    send(*s.driver, kF6);
    leave(*s.driver);
    // The switch file holds one quoted value and CRLF, while the settings file keeps its starting
    // bytes.
    EXPECT_EQ(tree.read(voice_file), "\"S\xEC\"\r\n");
    EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), starting_settings_bytes());
  }
  {
    Started s = start(tree);
    EXPECT_EQ(send(*s.driver, "get Voce"), "Sì");
    leave(*s.driver);
  }
  {
    // The command line's choice wins and is kept too.
    Started s = start_with_voice(tree, false);
    // The command line's false overrides the stored "Sì" and is written back.
    EXPECT_EQ(send(*s.driver, "get Voce"), "No");
    leave(*s.driver);
    EXPECT_EQ(tree.read(voice_file), "\"No\"\r\n");
    EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), starting_settings_bytes());
  }
  // Only content beginning with the exact quoted bytes reads as on, so the copy with a trailing
  // comma still counts; unquoted, lower-case or empty content reads as off.
  for (const char* hand_edited : {"Sì\r\n", "\"S\xEC\",\r\n", "\"si\"\r\n", ""}) {
    tree.write(voice_file, hand_edited);
    Started s = start(tree);
    EXPECT_EQ(send(*s.driver, "get Voce"), std::string(hand_edited).rfind("\"S\xEC\"", 0) == 0 ? "Sì" : "No")
        << hand_edited;
  }
}

TEST(Speech, TheWordsComeFromTheTable) {
  DataTree tree;
  Started s = start(tree);
  Driver& d = *s.driver;
  Window& w = d.window();
  // Slots here are 0-based while clicks use 1-based numbers.
  EXPECT_EQ(slot_words(w, 0), "riga 1, colonna 1, vuota");  // nothing dealt yet
  begin_game(d);
  const auto by_card = slots_by_card(d);
  const int card = by_card.begin()->first;
  const std::vector<int>& triple = by_card.begin()->second;
  // Card keys are 1-based and article_name takes a 0-based index.
  const std::string name(article_name(card - 1));
  const int first = triple[0] - 1, last = triple[2] - 1;
  const auto place = [](int slot) {
    // Six columns per row; for example slot 13 gives "riga 3, colonna 2".
    return "riga " + std::to_string(slot / 6 + 1) + ", colonna " + std::to_string(slot % 6 + 1);
  };
  EXPECT_EQ(slot_words(w, first), place(first) + ", coperta");
  EXPECT_EQ(price_words(w, first), place(first) + ": il prossimo click costa 1 Euro");
  for (int slot : triple) send(d, "click ImgCarta " + std::to_string(slot));
  EXPECT_EQ(slot_words(w, last), place(last) + ", " + name);
  EXPECT_EQ(turned_words(w, last), name + ", tris completato");
  EXPECT_EQ(price_words(w, last), place(last) + ": carta già scoperta");
  // After 2250 ms the completed triple has left the table, so the slot reads empty and has no
  // price.
  send(d, "advance 2250");
  EXPECT_EQ(slot_words(w, last), place(last) + ", vuota");
  EXPECT_EQ(price_words(w, last), place(last) + ": nessuna carta");
  // The price doubles with every click on the slot, as the click charges it.
  const int other = by_card.rbegin()->second[0];
  const int partner = std::next(by_card.begin())->second[0];
  // Each round clicks two different articles and waits 1650 ms for them to turn back; other's
  // price goes 1, 2, 4 and then 8 Euro.
  for (int round = 0; round < 3; ++round) {
    send(d, "click ImgCarta " + std::to_string(other));
    send(d, "click ImgCarta " + std::to_string(partner));
    send(d, "advance 1650");
  }
  EXPECT_EQ(price_words(w, other - 1), place(other - 1) + ": il prossimo click costa 8 Euro");

  struct Case {
    int cost, time;
    std::string places;
  };
  const Case cases[] = {
      {1, 1, "Classifica degli Euro: primo posto. Classifica dei Secondi: primo posto."},
      {10, 11, "Classifica degli Euro: decimo posto. Classifica dei Secondi: fuori classifica."},
      {11, 3, "Classifica degli Euro: fuori classifica. Classifica dei Secondi: terzo posto."},
  };
  // The places come from the cost and time arguments; the sentence passed in is kept unchanged in
  // front of them.
  for (const Case& c : cases) {
    EXPECT_EQ(result_words("Risultato: 57 Euro spesi in 125 Secondi!", c.cost, c.time),
              "Risultato: 57 Euro spesi in 125 Secondi! " + c.places);
  }
}

// The names said are those the cards show: the ribbons the picture
// generator draws.
TEST(Speech, TheArticlesAreNamedAsTheirPicturesRead) {
  std::string starting = TRAMBERLA_STARTING_DATA;
  // Assumes the starting-data path ends in "/data/Tramberla/Dati" and cuts it off to reach the
  // source folder.
  const std::string source = starting.substr(0, starting.size() - std::string("/data/Tramberla/Dati").size());
  const std::string generator = read_file(source + "/tools/gen_images.py");
  ASSERT_FALSE(generator.empty());
  // Captures the second quoted string of each ("…", "…"), entry; the entries' order must match the
  // cards' order.
  const std::regex entry(R"re(\("[^"]*", "([^"]+)"\),)re");
  std::vector<std::string> drawn;
  for (auto it = std::sregex_iterator(generator.begin(), generator.end(), entry); it != std::sregex_iterator(); ++it) {
    drawn.push_back((*it)[1]);
  }
  ASSERT_EQ(drawn.size(), 40u);
  for (int card = 0; card < 40; ++card) EXPECT_EQ(article_name(card), drawn[static_cast<size_t>(card)]) << card;
}

}  // namespace
}  // namespace tramberla::test
