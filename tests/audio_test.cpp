/*
 * Tests the music playlist and the audio channel table through the headless driver. Each test
 * starts the game on a fresh DataTree, drives it with text commands and checks captions, playlist
 * fields and the audio log. Tune number n plays on channel 26 + n, so the seventeen tune channels
 * are 27 to 43. A call to audio_log whose result is dropped empties the log, so the next check
 * sees only new entries.
 */
#include <gtest/gtest.h>

#include "audio/playlist.h"
#include "audio/sounds.h"
#include "test_support.h"

namespace tramberla::test {
namespace {

using Log = std::vector<std::pair<int, std::string>>;

// Keeps only Play and Close on channels 27 to 43. This drops the Prev and Open steps and every
// sound-effect channel, so a test can compare the exact sequence of tune starts and stops.
Log starts_and_closes_of_tunes(const Log& log) {
  Log tunes;
  for (const auto& entry : log) {
    if (entry.first >= 27 && entry.first <= 43 && (entry.second == "Play" || entry.second == "Close")) {
      tunes.push_back(entry);
    }
  }
  return tunes;
}

// lblScelte at a position from 1 holds the tune number placed there; callers add 26 to get its
// channel. Index 0 holds the current position instead.
int tune_at(Driver& d, int position) { return std::stoi(send(d, "get lblScelte " + std::to_string(position))); }

TEST(Catalogue, ChannelsAreBoundWithTheirExactNames) {
  const std::pair<int, const char*> names[] = {
      {0, "Tramberla/Audio/VIA1.Wav"},    {1, "Tramberla/Audio/SI01.Wav"},      {12, "Tramberla/Audio/SI12.Wav"},
      {13, "Tramberla/Audio/CARTA1.Wav"}, {16, "Tramberla/Audio/CARTA4.Wav"},   {17, "Tramberla/Audio/VIA2.Wav"},
      {18, "Tramberla/Audio/Pomvel.Wav"}, {19, "Tramberla/Audio/Tic.Wav"},      {20, "Tramberla/Audio/Class1.Wav"},
      {23, "Tramberla/Audio/Class4.Wav"}, {24, "Tramberla/Audio/Click.Wav"},    {25, "Tramberla/Audio/Gioca1.Wav"},
      {26, "Tramberla/Audio/Gioca2.Wav"}, {27, "Tramberla/Musiche/01.mid"},     {36, "Tramberla/Musiche/10.mid"},
      {43, "Tramberla/Musiche/17.mid"},   {44, "Tramberla/Audio/CiaoCiao.wav"}, {45, "Tramberla/Audio/Liv.wav"},
      {46, "Tramberla/Audio/NO1.wav"},    {52, "Tramberla/Audio/NO7.wav"},
  };
  // First each listed channel must map to exactly its relative path; then every channel from 0 to
  // 52 must be bound to that path under the tree's root.
  for (const auto& [channel, name] : names) EXPECT_EQ(channel_relative_path(channel), name);
  DataTree tree;
  auto s = start(tree);
  for (int c = 0; c < 53; ++c) {
    EXPECT_EQ(s.driver->player().file(c), tree.root() + channel_relative_path(c)) << c;
  }
}

TEST(Playlist, TheFirstGameStartsThePlaylistsFirstTune) {
  DataTree tree;
  auto s = start(tree);
  Driver& d = *s.driver;
  begin_game(d);
  const int first = tune_at(d, 1);
  // begin_game has dealt the cards, and the only tune event so far is the start of position 1's
  // tune.
  EXPECT_EQ(starts_and_closes_of_tunes(audio_log(d)), (Log{{26 + first, "Play"}}));
  EXPECT_EQ(send(d, "get lblScelte 0"), "1");
  EXPECT_EQ(send(d, "get lblDurata"), std::to_string(tune_seconds(tune_of_number(first)) - 5));  // 5.4 s of dealing
  EXPECT_EQ(send(d, "get TmrRetro"), "1");
  play_perfect_game(d);
  // The end of a perfect game closes the tune and stops the countdown timer TmrRetro.
  EXPECT_EQ(starts_and_closes_of_tunes(audio_log(d)), (Log{{26 + first, "Close"}}));
  EXPECT_EQ(send(d, "get TmrRetro"), "0");
  // The next game moves on to the following position.
  send(d, "click TxtGiocatore");
  // Enter in the name box starts the next game, and the current position moves from 1 to 2.
  send(d, "key 13");
  EXPECT_EQ(send(d, "get lblScelte 0"), "2");
  EXPECT_EQ(starts_and_closes_of_tunes(audio_log(d)), (Log{{26 + first, "Close"}, {26 + tune_at(d, 2), "Play"}}));
}

TEST(Playlist, TunesFollowTheirPlayingTimesAndWrapAround) {
  DataTree tree;
  auto s = start(tree, 3);
  Driver& d = *s.driver;
  Window& w = d.window();
  begin_game(d);
  audio_log(d);
  // Jump to the tune before position 17, leaving the tune timer as it runs.
  for (int position = 1; position <= 17; ++position) {
    const int tune = tune_at(d, position);
    // playlist.position counts from 0 while lblScelte positions count from 1, so while position p
    // plays the field holds p - 1.
    EXPECT_EQ(w.playlist.position, position - 1);
    const int left = *w.playlist.seconds_left;
    // This advances to one second before the tune runs out: lblDurata shows 1, and the following
    // 1000 ms must close this tune and start the next.
    send(d, "advance " + std::to_string((left - 1) * 1000));
    EXPECT_EQ(send(d, "get lblDurata"), "1");
    audio_log(d);
    send(d, "advance 1000");
    // After position 17 the playlist wraps to position 1.
    const int next = tune_at(d, position == 17 ? 1 : position + 1);
    EXPECT_EQ(starts_and_closes_of_tunes(audio_log(d)), (Log{{26 + tune, "Close"}, {26 + next, "Play"}}));
    EXPECT_EQ(send(d, "get lblDurata"), std::to_string(tune_seconds(tune_of_number(next))));
  }
  EXPECT_EQ(send(d, "get lblScelte 0"), "1");
}

TEST(Playlist, TuneThreeIsReplacedAtItsSixtiethTick) {
  EXPECT_EQ(tune_seconds(tune_of_number(3)), 60);
  DataTree tree;
  auto s = start(tree);
  Driver& d = *s.driver;
  Window& w = d.window();
  // Stand just before tune 3's position, then move on as a game start would.
  for (int p = 0; p < kTunes; ++p) {
    // Sets the position one before tune 3's slot, or to kNotStarted when tune 3 is first, so the
    // next start lands on tune 3.
    if (w.playlist.order[p] == tune_of_number(3)) w.playlist.position = p == 0 ? Playlist::kNotStarted : p - 1;
  }
  audio_log(d);
  cmdSuona_Click(w);
  // Tune 3 plays on channel 26 + 3 = 29.
  EXPECT_EQ(starts_and_closes_of_tunes(audio_log(d)).back(), std::make_pair(29, std::string("Play")));
  send(d, "advance 59000");
  EXPECT_EQ(send(d, "get lblDurata"), "1");
  // After 59 of tune 3's 60 seconds, lblDurata reads 1 and no tune has closed or started yet.
  EXPECT_TRUE(starts_and_closes_of_tunes(audio_log(d)).empty());
  send(d, "advance 1000");
  EXPECT_EQ(starts_and_closes_of_tunes(audio_log(d)).front(), std::make_pair(29, std::string("Close")));
}

TEST(Playlist, MusicOffStartsNothingAndTheSwitchIsReadOnlyAtStartAndEnd) {
  DataTree tree;
  // The stored settings turn the music off from the first game on.
  tree.write("Tramberla/Dati/Impostazioni.txt", settings_bytes("Giocatore", "Audio: Sì", "Musiche: No"));
  auto s = start(tree);
  Driver& d = *s.driver;
  begin_game(d);
  play_perfect_game(d);
  EXPECT_TRUE(starts_and_closes_of_tunes(audio_log(d)).empty());
  EXPECT_EQ(send(d, "get TmrRetro"), "0");
  // Turned on between games: nothing until the next game starts.
  send(d, "click ImgClick 2");
  EXPECT_TRUE(starts_and_closes_of_tunes(audio_log(d)).empty());
  send(d, "click TxtGiocatore");
  send(d, "key 13");
  EXPECT_EQ(starts_and_closes_of_tunes(audio_log(d)).size(), 1u);
}

TEST(Playlist, SwitchedOffDuringAGameTheMusicKeepsGoingPastItsEnd) {
  DataTree tree;
  auto s = start(tree);
  Driver& d = *s.driver;
  Window& w = d.window();
  begin_game(d);
  // The menu is hidden during a game; flip the caption as a stored setting would.
  w.set_caption(w.ids.lblScritteVarie[1], "Musiche: No");
  audio_log(d);
  play_perfect_game(d);
  EXPECT_TRUE(starts_and_closes_of_tunes(audio_log(d)).empty());
  EXPECT_EQ(send(d, "get TmrRetro"), "1");
}

}  // namespace
}  // namespace tramberla::test
