/*
 * Tests the card game's rules through a fresh game on each test: the deal, prices, the timing of
 * cards turning back and leaving, pauses, and the sounds each step starts. The Game fixture starts
 * the driver on its own DataTree, and slots_by_card maps each dealt card to the slots that hold
 * it. started() reduces an audio log to the channels started, and it checks that every Play
 * follows Prev and Open on the same channel.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/fatal_error.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

using Log = std::vector<std::pair<int, std::string>>;

// The channels that were started (each start is Prev, Open, Play).
std::vector<int> started(const Log& log) {
  std::vector<int> channels;
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].second == "Play") {
      // Needs two earlier entries for Prev and Open; otherwise the index below would wrap.
      EXPECT_GE(i, 2u);
      EXPECT_EQ(log[i - 1], std::make_pair(log[i].first, std::string("Open")));
      EXPECT_EQ(log[i - 2], std::make_pair(log[i].first, std::string("Prev")));
      channels.push_back(log[i].first);
    }
  }
  return channels;
}

// The card sounds are channels 13 to 15.
bool card_sound(int c) { return c >= 13 && c <= 15; }

class Game : public ::testing::Test {
 protected:
  DataTree tree;
  Started s = start(tree, 7);
  Driver& d = *s.driver;
  std::string get(const std::string& what) { return send(d, "get " + what); }
  std::string click(int slot) { return send(d, "click ImgCarta " + std::to_string(slot)); }
  // Two slots holding different articles.
  std::pair<int, int> mismatch() {
    auto by_card = slots_by_card(d);
    auto it = by_card.begin();
    const int a = it->second[0];
    ++it;
    return {a, it->second[0]};
  }
};

TEST_F(Game, TheDealShowsSixArticlesThreeTimesEach) {
  send(d, "advance 3000");
  send(d, "click TxtGiocatore");
  audio_log(d);
  send(d, "key 13");
  EXPECT_EQ(get("TmrDistribuisci"), "1");
  // Each 300 ms tick shows one more slot in order. Play is refused until slot 18 is down, 5.4 s
  // after Enter.
  for (int n = 1; n <= 18; ++n) {
    send(d, "advance 300");
    EXPECT_EQ(get("ImgCarta " + std::to_string(n) + " visible"), "1");
    EXPECT_EQ(get("ShpCarta " + std::to_string(n) + " visible"), "1");
    if (n < 18) {
      EXPECT_EQ(get("ImgCarta " + std::to_string(n + 1) + " visible"), "0");
      EXPECT_EQ(get("lblPuoiGiocare"), "No");
    }
  }
  EXPECT_EQ(get("lblPuoiGiocare"), "Sì");
  EXPECT_EQ(get("TmrDistribuisci"), "0");
  const auto by_card = slots_by_card(d);
  ASSERT_EQ(by_card.size(), 6u);
  for (const auto& [card, slots] : by_card) {
    EXPECT_GE(card, 1);
    EXPECT_LE(card, 40);
    EXPECT_EQ(slots.size(), 3u);
  }
  for (const char* zero : {"lblScelti 0", "lblCarta 0", "lblDistribuisci"}) EXPECT_EQ(get(zero), "0");

  const Log log = audio_log(d);
  ASSERT_FALSE(log.empty());
  // Channel 18's sound is closed first when the game starts.
  EXPECT_EQ(log[0], std::make_pair(18, std::string("Close")));
  const auto channels = started(log);
  // Click, the first tune, 18 deal sounds, then exactly one voice.
  ASSERT_EQ(channels.size(), 21u);
  EXPECT_EQ(channels[0], 24);
  EXPECT_GE(channels[1], 27);
  EXPECT_LE(channels[1], 43);
  for (int i = 2; i < 20; ++i) EXPECT_TRUE(card_sound(channels[i])) << channels[i];
  // The closing voice is on channel 25 or 26.
  EXPECT_TRUE(channels[20] == 25 || channels[20] == 26);
}

TEST_F(Game, APerfectGameCostsEighteenEuroAndBringsTheStartScreenBack) {
  begin_game(d);
  send(d, "advance 5000");  // time before the first click does not count
  play_perfect_game(d);
  EXPECT_EQ(get("lblPrezzo 0"), "18");
  // Each triple takes 2250 ms from its first click; 6 × 2250 = 13500 ms shows as 13 s. Each of the
  // 18 clicks costs 1 euro.
  EXPECT_EQ(get("lblTempo"), "13");  // six triples, 2250 ms each, from the first click
  EXPECT_EQ(get("lblTempo mark"), "0");
  EXPECT_EQ(get("TmrTempo"), "0");
  EXPECT_EQ(get("lblTrisRisolti"), "6");
  EXPECT_EQ(get("lblPuoiGiocare"), "No");
  for (const char* shown : {"FraCasella", "FraClassifica", "ImgClick 1", "ImgClick 4", "lblScritteVarie 8",
                            "ImgIniziale 5", "ShpIniziale 0", "lblScritteVarie 3"}) {
    EXPECT_EQ(get(std::string(shown) + " visible"), "1") << shown;
  }
  EXPECT_EQ(get("FraRegole visible"), "0");
  EXPECT_EQ(get("lblScritteVarie 2"), "Regole");
  for (int slot = 1; slot <= 18; ++slot) {
    EXPECT_EQ(get("ImgCarta " + std::to_string(slot) + " visible"), "0");
    EXPECT_EQ(get("ImgCarta " + std::to_string(slot) + " picture"), "");
  }
  EXPECT_EQ(get("lblRisultatoProva"), "Risultato: 18 Euro spesi in 13 Secondi!");
  EXPECT_EQ(click(1), "ignored") << "removed cards take no clicks";
}

TEST_F(Game, PricesDoubleOnTheSameSlotAcrossAttempts) {
  begin_game(d);
  const auto [a, b] = mismatch();
  int spent = 0;
  // A slot's price doubles each time it is turned: 1, 2, 4, 8. The 1650 ms wait covers a failed
  // pair turning back (1150 + 500 ms).
  for (int expected : {1, 2, 4, 8}) {
    click(a);
    spent += expected;
    EXPECT_EQ(get("lblPrezzo " + std::to_string(a)), std::to_string(expected));
    EXPECT_EQ(get("lblPrezzo 0"), std::to_string(spent));
    click(b);
    spent += expected;
    send(d, "advance 1650");
  }
  // Each slot costs 1 + 2 + 4 + 8 = 15, so 30 in all.
  EXPECT_EQ(get("lblPrezzo 0"), "30");  // 1+2+4+8 on each of the two slots
  EXPECT_EQ(get("lblPrezzo " + std::to_string(b)), "8");
}

TEST_F(Game, AFailedSecondCardTurnsBothBackInClickOrder) {
  begin_game(d);
  const auto [a, b] = mismatch();
  audio_log(d);
  click(a);
  char face[32];
  std::snprintf(face, sizeof face, "Tramberla/Carte/%02d.jpg", std::stoi(get("lblCarta " + std::to_string(a))));
  EXPECT_EQ(get("ImgCarta " + std::to_string(a) + " picture"), tree.root() + face);
  click(b);
  EXPECT_EQ(get("lblPuoiGiocare"), "No");
  EXPECT_EQ(get("lblSulTavolo"), "2");
  EXPECT_EQ(get("TmrAspettaRicopri"), "1");
  const std::string back =
      tree.root() + "Tramberla/Carte/" + (get("lblDorso") == "R" ? "Dorso Rosso.jpg" : "Dorso Blu.jpg");

  // The first card turns back 1150 ms after the failing click, and the second 500 ms later.
  send(d, "advance 1149");
  EXPECT_EQ(get("lblCarta " + std::to_string(a) + " mark"), "1");
  send(d, "advance 1");
  EXPECT_EQ(get("lblCarta " + std::to_string(a) + " mark"), "0");
  EXPECT_EQ(get("ImgCarta " + std::to_string(a) + " picture"), back);
  EXPECT_EQ(get("lblCarta " + std::to_string(b) + " mark"), "1");
  const std::string spent = get("lblPrezzo 0");
  // A click between the two turn-backs costs nothing and sounds only channel 19.
  send(d, "click ImgCarta " + std::to_string(a));  // refused between the two ticks
  EXPECT_EQ(get("lblPrezzo 0"), spent);
  send(d, "advance 500");
  EXPECT_EQ(get("lblCarta " + std::to_string(b) + " mark"), "0");
  EXPECT_EQ(get("lblPuoiGiocare"), "Sì");
  for (const char* reset : {"lblNClick", "lblRicopri"}) EXPECT_EQ(get(reset), "0");
  for (const char* empty : {"lblSulTavolo", "lblClick 1", "lblClick 2"}) EXPECT_EQ(get(empty), "");

  const auto channels = started(audio_log(d));
  // First card, failing card, first card back, the refused click, second card back.
  ASSERT_EQ(channels.size(), 5u);
  for (int i : {0, 1, 2, 4}) EXPECT_TRUE(card_sound(channels[i])) << i;
  EXPECT_EQ(channels[3], 19);
}

TEST_F(Game, AFailedThirdCardSaysNoAndTurnsAllThreeBack) {
  begin_game(d);
  auto by_card = slots_by_card(d);
  auto first = by_card.begin();
  auto other = std::next(first);
  audio_log(d);
  click(first->second[0]);
  click(first->second[1]);
  click(other->second[0]);
  EXPECT_EQ(get("lblSulTavolo"), "3");
  // After a wrong third card the table is playable again only 2150 ms later.
  send(d, "advance 2149");
  EXPECT_EQ(get("lblPuoiGiocare"), "No");
  send(d, "advance 1");
  EXPECT_EQ(get("lblPuoiGiocare"), "Sì");
  for (int slot : {first->second[0], first->second[1], other->second[0]}) {
    EXPECT_EQ(get("lblCarta " + std::to_string(slot) + " mark"), "0");
  }
  const auto channels = started(audio_log(d));
  ASSERT_EQ(channels.size(), 6u);
  EXPECT_TRUE(card_sound(channels[0]));
  // The second matching card sounds a voice instead of a card sound, and the wrong third one a
  // voice on channels 46 to 52.
  EXPECT_TRUE(channels[1] == 1 || (channels[1] >= 4 && channels[1] <= 8) || channels[1] == 10) << "SuonaSi2";
  EXPECT_GE(channels[2], 46);
  EXPECT_LE(channels[2], 52);
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(card_sound(channels[i]));
}

TEST_F(Game, ATripleLeavesTheTableCardByCard) {
  begin_game(d);
  const std::vector<int> slots = slots_by_card(d).begin()->second;
  audio_log(d);
  for (int slot : slots) click(slot);
  // The first card of a solved triple disappears 1250 ms after the third click; the count of
  // solved triples rises only at 2250 ms.
  send(d, "advance 1249");
  EXPECT_EQ(get("ImgCarta " + std::to_string(slots[0]) + " visible"), "1");
  send(d, "advance 1");
  EXPECT_EQ(get("ImgCarta " + std::to_string(slots[0]) + " visible"), "0");
  EXPECT_EQ(get("ShpCarta " + std::to_string(slots[0]) + " visible"), "0");
  EXPECT_EQ(get("lblTrisRisolti"), "0");
  send(d, "advance 1000");
  EXPECT_EQ(get("lblTrisRisolti"), "1");
  EXPECT_EQ(get("lblPuoiGiocare"), "Sì");
  const auto channels = started(audio_log(d));
  ASSERT_EQ(channels.size(), 6u);
  EXPECT_TRUE(channels[2] == 2 || channels[2] == 3 || channels[2] == 9 || channels[2] == 11 || channels[2] == 12)
      << "SuonaSi1";
  // Each of the three cards that leave sounds channel 0 or 17.
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(channels[i] == 0 || channels[i] == 17) << "SuonaVia";
}

TEST_F(Game, RefusedClicksCostNothingAndDoNotStartTheClock) {
  send(d, "advance 3000");
  send(d, "click TxtGiocatore");
  send(d, "key 13");
  // Only 300 ms after Enter the deal is still running.
  send(d, "advance 300");
  audio_log(d);
  EXPECT_EQ(click(1), "ok");  // shown, but the deal is still on
  EXPECT_EQ(get("lblPrezzo 0"), "0");
  EXPECT_EQ(get("lblCarta 1 mark"), "0");
  EXPECT_EQ(get("TmrTempo"), "0");
  EXPECT_EQ(started(audio_log(d)), std::vector<int>{19});
  // 300 + 5100 ms completes the 5.4 s deal, so now the first click counts and starts the clock.
  send(d, "advance 5100");
  click(1);
  EXPECT_EQ(get("TmrTempo"), "1");
  // A click on a card that is already face up costs nothing.
  click(1);  // face up already
  EXPECT_EQ(get("lblNClick"), "1");
  EXPECT_EQ(get("lblPrezzo 0"), "1");
}

TEST_F(Game, WithTheSoundOffOnlyTheWelcomeTuneIsClosed) {
  send(d, "advance 3000");
  send(d, "click ImgClick 1");  // sound off (the click itself still sounds)
  send(d, "click ImgClick 2");  // music off
  audio_log(d);
  send(d, "click TxtGiocatore");
  send(d, "key 13");
  send(d, "advance 5400");
  play_perfect_game(d);
  // With both switches off, the whole game logs only the close of channel 18.
  EXPECT_EQ(audio_log(d), (Log{{18, "Close"}}));
}

TEST_F(Game, TheCardBackAlternatesFromGameToGame) {
  const std::string first = get("lblDorso");
  begin_game(d);
  const std::string game1 = get("lblDorso");
  EXPECT_NE(game1, first);
  EXPECT_EQ(get("ImgCarta 18 picture"),
            tree.root() + "Tramberla/Carte/" + (game1 == "R" ? "Dorso Rosso.jpg" : "Dorso Blu.jpg"));
  play_perfect_game(d);
  // This Enter does nothing because the hidden box lost the focus.
  send(d, "key 13");  // the focus left the box when it was hidden
  EXPECT_EQ(get("TmrDistribuisci"), "0");
  send(d, "click TxtGiocatore");
  send(d, "key 13");
  EXPECT_EQ(get("lblDorso"), first);
  EXPECT_EQ(get("lblPrezzo 0"), "0");
  EXPECT_EQ(get("lblTempo"), "0");
  // A new game resets the prices to their starting caption of 0,5.
  EXPECT_EQ(get("lblPrezzo 5"), "0,5");
  EXPECT_EQ(get("lblTrisRisolti"), "0");
}

TEST_F(Game, AMissingFacePictureStopsTheGameAtTheClick) {
  begin_game(d);
  const int card = std::stoi(get("lblCarta 4"));
  char name[32];
  std::snprintf(name, sizeof name, "Tramberla/Carte/%02d.jpg", card);
  tree.remove(name);
  const std::string answer = d.execute("click ImgCarta 4");
  // A missing face picture ends the run with an error when the card is clicked, not at the deal.
  EXPECT_EQ(answer,
            "error: Impossibile caricare l'immagine «" + shown_path(tree.root() + name) + "»: file non trovato.");
  EXPECT_EQ(d.exit_status(), 1);
}

TEST_F(Game, TheClockKeepsRunningThroughTheExitPanel) {
  begin_game(d);
  click(1);
  send(d, "key 27");
  EXPECT_EQ(get("FraEsci visible"), "1");
  send(d, "advance 4000");
  // The exit panel does not stop the clock: 4000 ms shows as 4.
  EXPECT_EQ(get("lblTempo"), "4");
  send(d, "click lblEsci 1");
  EXPECT_EQ(get("FraEsci visible"), "0");
}

// Thirty seconds in another window, in the middle of a game: the table is
// covered and the clock stands still until the player clicks again.
TEST_F(Game, TimeInAnotherWindowIsNotCounted) {
  begin_game(d);
  auto by_card = slots_by_card(d);
  const std::vector<int> first = by_card.begin()->second;
  click(first[0]);
  send(d, "advance 2500");
  // 2500 ms after the first click the clock shows 2. Losing the focus then covers the table with
  // FraPausa and stops the clock.
  EXPECT_EQ(send(d, "focus lost"), "ok");
  EXPECT_EQ(get("FraPausa visible"), "1");
  send(d, "advance 30000");
  EXPECT_EQ(get("lblTempo"), "2");
  EXPECT_EQ(send(d, "focus gained"), "ok");
  EXPECT_EQ(get("FraPausa visible"), "1") << "back in the window, the game waits for the player";
  // The first click after the pause only removes the cover; it turns no card and costs nothing.
  click(first[1]);  // only resumes
  EXPECT_EQ(get("FraPausa visible"), "0");
  EXPECT_EQ(get("lblNClick"), "1");
  EXPECT_EQ(get("lblPrezzo 0"), "1");
  send(d, "advance 500");
  // The stopped second had run 500 ms, so 500 ms more completes second 3.
  EXPECT_EQ(get("lblTempo"), "3") << "the second that was under way goes on where it stood";
  click(first[1]);
  click(first[2]);
  send(d, "advance 2250");
  by_card.erase(by_card.begin());
  for (const auto& [card, slots] : by_card) {
    for (int slot : slots) click(slot);
    send(d, "advance 2250");
  }
  // A perfect game takes 13 s from its first click; this one waited 3 s
  // more for its second card, and 30 s elsewhere that do not count.
  EXPECT_EQ(get("lblTempo"), "16");
  EXPECT_EQ(get("lblRisultatoProva"), "Risultato: 18 Euro spesi in 16 Secondi!");
}

TEST_F(Game, OnlyAGameUnderWayPausesAndEscStillAsksToLeave) {
  send(d, "advance 3000");
  send(d, "focus lost");
  // Before any game the focus loss covers nothing.
  EXPECT_EQ(get("FraPausa visible"), "0") << "the start screen has no clock to stop";
  send(d, "focus gained");
  begin_game(d);
  send(d, "focus lost");
  EXPECT_EQ(get("FraPausa visible"), "1") << "a dealt table is covered before its first click";
  send(d, "key 27");
  // Esc removes the pause cover and opens the exit panel.
  EXPECT_EQ(get("FraPausa visible"), "0");
  EXPECT_EQ(get("FraEsci visible"), "1");
}

}  // namespace
}  // namespace tramberla::test
