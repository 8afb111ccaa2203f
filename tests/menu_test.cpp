/*
 * Tests the menu beside the table: the sound, music and panel switches, the exit button and its
 * question, and the saving of settings at exit. The `Menu` fixture passes the three-second splash
 * and drains the sounds before each test. Sounds are checked with `started`, which keeps only the
 * channels told to play.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "base/fatal_error.h"
#include "base/text_file.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

using Log = std::vector<std::pair<int, std::string>>;

// Keeps the channels of "Play" commands in log order; any other command is dropped.
std::vector<int> started(const Log& log) {
  std::vector<int> channels;
  for (const auto& [channel, command] : log) {
    if (command == "Play") channels.push_back(channel);
  }
  return channels;
}

class Menu : public ::testing::Test {
 protected:
  DataTree tree;
  Started s = start(tree);
  Driver& d = *s.driver;
  // Passes the splash and empties the audio log, so each test's checks see only its own sounds.
  void SetUp() override {
    send(d, "advance 3000");
    audio_log(d);
  }
  std::string get(const std::string& what) { return send(d, "get " + what); }
};

TEST_F(Menu, TheSoundSwitchClicksWhenTurnedOffAndIsSilentWhenTurnedOn) {
  send(d, "click ImgClick 1");
  EXPECT_EQ(get("lblScritteVarie 0"), "Audio: No");
  EXPECT_EQ(get("lblScritteVarie 0 backcolor"), "17,17,227");
  EXPECT_EQ(get("lblScritteVarie 0 forecolor"), "255,255,255");
  EXPECT_EQ(get("ImgIniziale 1 picture"), tree.root() + "Tramberla/Carte/Dorso Blu.jpg");
  // Turning the sound off plays exactly one sound, on channel 24.
  EXPECT_EQ(started(audio_log(d)), std::vector<int>{24});
  send(d, "click ImgClick 2");
  send(d, "click ImgClick 3");
  send(d, "click Form");
  EXPECT_TRUE(audio_log(d).empty()) << "with sound off no button sounds";
  send(d, "click ImgClick 1");
  EXPECT_EQ(get("lblScritteVarie 0"), "Audio: Sì");
  EXPECT_EQ(get("lblScritteVarie 0 backcolor"), "255,0,0");
  EXPECT_TRUE(audio_log(d).empty());
}

TEST_F(Menu, AHandEditedSwitchCaptionIsOffUntilTheFirstPress) {
  DataTree other;
  // An "AUDIO: SÌ" caption that differs from "Audio: Sì" starts as off, so the first press turns
  // sound on, and turning on is silent.
  other.write("Tramberla/Dati/Impostazioni.txt", settings_bytes("x", "AUDIO: SÌ", "Musiche: Sì"));
  auto t = start(other);
  send(*t.driver, "advance 3000");
  audio_log(*t.driver);
  send(*t.driver, "click ImgClick 1");
  EXPECT_EQ(send(*t.driver, "get lblScritteVarie 0"), "Audio: Sì");
  EXPECT_TRUE(audio_log(*t.driver).empty());
}

TEST_F(Menu, ThePanelSwitchSwapsRulesAndLeaderboards) {
  EXPECT_EQ(get("lblScritteVarie 2"), "Classifiche");
  EXPECT_EQ(send(d, "tap 500 300"), "lblScritteVarie 7");
  send(d, "click ImgClick 3");
  EXPECT_EQ(get("lblScritteVarie 2"), "Regole");
  EXPECT_EQ(get("FraRegole visible"), "0");
  EXPECT_EQ(get("FraClassifica visible"), "1");
  EXPECT_EQ(send(d, "tap 300 130"), "lblNomeCosto 1");
  send(d, "click ImgClick 3");
  EXPECT_EQ(get("lblScritteVarie 2"), "Classifiche");
  EXPECT_EQ(get("FraRegole visible"), "1");
  EXPECT_EQ(get("FraClassifica visible"), "0");
  // One sound on channel 24 for each of the two panel presses.
  EXPECT_EQ(started(audio_log(d)), (std::vector<int>{24, 24}));
  // With the exit panel open it only ticks; the switches keep working.
  send(d, "key 27");
  send(d, "click ImgClick 3");
  EXPECT_EQ(get("lblScritteVarie 2"), "Classifiche");
  send(d, "click ImgClick 2");
  EXPECT_EQ(get("lblScritteVarie 1"), "Musiche: No");
  EXPECT_EQ(started(audio_log(d)), (std::vector<int>{19, 24}));
}

TEST_F(Menu, TheBackgroundTicksAndTheMenuIsGoneDuringAGame) {
  EXPECT_EQ(send(d, "tap 16 133"), "Form");
  EXPECT_EQ(started(audio_log(d)), std::vector<int>{19});
  send(d, "click TxtGiocatore");
  send(d, "key 13");
  // During a game the menu buttons answer "ignored", and a tap where the menu was hits `Form`.
  EXPECT_EQ(send(d, "click ImgClick 1"), "ignored");
  EXPECT_EQ(send(d, "tap 70 450"), "Form");
}

TEST_F(Menu, TheExitButtonOpensAndClosesThePanel) {
  send(d, "click ImgClick 4");
  EXPECT_EQ(get("FraEsci visible"), "1");
  EXPECT_EQ(get("lblScritteVarie 3 backcolor"), "17,17,227");
  EXPECT_EQ(get("ImgIniziale 5 picture"), tree.root() + "Tramberla/Carte/Dorso Blu.jpg");
  send(d, "click ImgClick 4");
  EXPECT_EQ(get("FraEsci visible"), "0");
  EXPECT_EQ(get("lblScritteVarie 3 backcolor"), "255,0,0");
  EXPECT_EQ(get("ImgIniziale 5 picture"), tree.root() + "Tramberla/Carte/Dorso Rosso.jpg");
  // Esc leaves the button red; the next press turns it blue and keeps the panel.
  send(d, "key 27");
  EXPECT_EQ(get("lblScritteVarie 3 backcolor"), "255,0,0");
  send(d, "click ImgClick 4");
  EXPECT_EQ(get("FraEsci visible"), "1");
  EXPECT_EQ(get("lblScritteVarie 3 backcolor"), "17,17,227");
  send(d, "click ImgClick 4");
  EXPECT_EQ(get("FraEsci visible"), "0");
}

TEST_F(Menu, NoClosesThePanelWithAVoiceAndTurnsTheButtonRed) {
  send(d, "click ImgClick 4");
  audio_log(d);
  send(d, "click lblEsci 1");
  EXPECT_EQ(get("FraEsci visible"), "0");
  EXPECT_EQ(get("lblScritteVarie 3 backcolor"), "255,0,0");
  const auto channels = started(audio_log(d));
  ASSERT_EQ(channels.size(), 1u);
  // No plays one voice, from channel 1, 4 to 8, or 10.
  EXPECT_TRUE(channels[0] == 1 || (channels[0] >= 4 && channels[0] <= 8) || channels[0] == 10);
}

TEST_F(Menu, YesSaysGoodbyeSavesTheSettingsAndEndsTheProgram) {
  const std::string leaderboard = tree.read("Tramberla/Dati/Classifica.txt");
  send(d, "click ImgClick 1");  // sound off
  send(d, "click TxtGiocatore");
  // Five backspaces take "atore" off "Giocatore", and "ina" gives "Giocina".
  send(d, "type \\b\\b\\b\\b\\bina");
  EXPECT_EQ(get("TxtGiocatore"), "Giocina");
  send(d, "key 13");
  send(d, "advance 5400");
  send(d, "click ImgCarta 1");  // a game under way is abandoned
  send(d, "key 27");
  EXPECT_EQ(send(d, "click lblEsci 0"), "ok");
  EXPECT_EQ(get("lblScritteVarie 9"), "...ai prossimi acquisti!");
  EXPECT_EQ(get("lblEsci 0 enabled"), "0");
  EXPECT_EQ(send(d, "click lblEsci 0"), "ignored");
  // Settings are still unchanged 1 ms before the 1500 ms wait ends; the next millisecond saves
  // them and exits.
  EXPECT_EQ(send(d, "advance 1499"), "ok");
  EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), starting_settings_bytes());
  EXPECT_EQ(send(d, "advance 1"), "exited");
  EXPECT_EQ(d.exit_status(), 0);
  EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), "\"Giocina\"\r\n\"Audio: No\"\r\n\"Musiche: S\xEC\"\r\n");
  // The leaderboard file is unchanged, since the abandoned game added no entry.
  EXPECT_EQ(tree.read("Tramberla/Dati/Classifica.txt"), leaderboard);
}

TEST_F(Menu, EscOpensTheExitPanelEvenFromTheNameBox) {
  send(d, "click TxtGiocatore");
  EXPECT_EQ(send(d, "focus"), "TxtGiocatore");
  send(d, "key 27");
  EXPECT_EQ(get("FraEsci visible"), "1");
  EXPECT_EQ(get("TxtGiocatore"), "Giocatore");
  send(d, "key 27");
  EXPECT_EQ(get("FraEsci visible"), "1");
  EXPECT_TRUE(audio_log(d).empty()) << "Esc makes no sound";
}

TEST_F(Menu, EscDuringTheSplashOpensThePanelBeneathIt) {
  DataTree other;
  auto t = start(other);
  send(*t.driver, "key 27");
  EXPECT_EQ(send(*t.driver, "get FraEsci visible"), "1");
  // The panel opens under the splash, which is still what a tap hits.
  EXPECT_EQ(send(*t.driver, "tap 500 300"), "ImgSplash");
}

TEST_F(Menu, ShiftOrCtrlEnterStartsAGameToo) {
  for (const char* modifier : {"shift", "ctrl"}) {
    DataTree other;
    auto t = start(other);
    send(*t.driver, "advance 3000");
    send(*t.driver, "click TxtGiocatore");
    send(*t.driver, std::string("key 13 ") + modifier);
    EXPECT_EQ(send(*t.driver, "get TmrDistribuisci"), "1") << modifier;
    EXPECT_EQ(send(*t.driver, "focus"), "Form") << "the hidden box loses the focus";
  }
}

TEST_F(Menu, ASettingsFileThatCannotBeWrittenStopsTheProgramAndKeepsTheOldOne) {
  const std::string before = tree.read("Tramberla/Dati/Impostazioni.txt");
  send(d, "key 27");
  send(d, "click lblEsci 0");
  // Creating the new settings file fails with EACCES when the exit saves.
  d.files().break_step(WriteStep::Create, EACCES);
  const std::string answer = d.execute("advance 1500");
  EXPECT_EQ(answer, "error: Impossibile scrivere il file «" +
                        shown_path(tree.root() + "Tramberla/Dati/Impostazioni.txt") + "»: accesso negato.");
  EXPECT_EQ(d.exit_status(), 1);
  // The failed save reports an error, ends with status 1, and leaves the old file byte for byte.
  EXPECT_EQ(tree.read("Tramberla/Dati/Impostazioni.txt"), before);
}

}  // namespace
}  // namespace tramberla::test
