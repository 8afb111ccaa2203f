// The instruments a tune plays, found in its file before it is played, and
// the soundfonts the game looks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "sdl/audio/midi_presets.h"
#ifndef _WIN32
#include "sdl/audio/fluid_tunes.h"
#endif

namespace tramberla::sdl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A track chunk around `events` (delta times included), with its end.
Bytes track(Bytes events) {
  // The end-of-track event is appended before the size is taken, so the length field counts it.
  events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
  Bytes t = {'M', 'T', 'r', 'k'};
  const auto n = static_cast<std::uint32_t>(events.size());
  // The length is written highest byte first; for example 7 event bytes plus the 4 of the end give
  // 11, written as 00 00 00 0B.
  for (int shift : {24, 16, 8, 0}) t.push_back(static_cast<std::uint8_t>(n >> shift));
  t.insert(t.end(), events.begin(), events.end());
  return t;
}

Bytes midi_file(std::initializer_list<Bytes> tracks) {
  // The track count fills a single byte, so more than 255 tracks would wrap; the tracks follow the
  // header in the order given.
  Bytes f = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<std::uint8_t>(tracks.size()), 0x01, 0xE0};
  for (const Bytes& t : tracks) f.insert(f.end(), t.begin(), t.end());
  return f;
}

struct Case {
  const char* what;
  Bytes file;
  std::set<MidiPreset> presets;
  std::string on_first_program;  // channels, as a bitset's text from 15 down to 0
};

TEST(MidiInstruments, FollowTheProgramChangesOfAllTracksInTimeOrder) {
  // The to_string text puts channel 15 first, so ch0 sets the last character and ch9 the seventh
  // from the left.
  const std::string none(16, '0');
  const std::string ch0 = none.substr(0, 15) + "1";
  const std::string ch9 =
      "000000"
      "1"
      "000000000";
  // Each preset is a bank and a program, bank first, as the bank-select case {8, 4} shows.
  const Case cases[] = {
      {"a program change, then a note",
       midi_file({track({0x00, 0xC0, 40, 0x00, 0x90, 60, 100})}), {{0, 40}}, none},
      {"a note before any program change plays program 0",
       midi_file({track({0x00, 0x90, 60, 100, 0x60, 0xC0, 40, 0x00, 0x90, 62, 100})}), {{0, 0}, {0, 40}}, ch0},
      {"the percussion channel takes its kits from bank 128",
       midi_file({track({0x00, 0x99, 36, 100, 0x00, 0xC9, 25, 0x00, 0x99, 38, 100})}),
       {{kPercussionBank, 0}, {kPercussionBank, 25}}, ch9},
      {"controller 0 picks the bank of the next program change",
       midi_file({track({0x00, 0xB0, 0, 8, 0x00, 0xC0, 4, 0x00, 0x90, 60, 100})}), {{8, 4}}, none},
      {"a program chosen in one track plays the notes of another at a later tick",
       midi_file({track({0x10, 0x90, 60, 100}), track({0x00, 0xC0, 19})}), {{0, 19}}, none},
      {"a note-on of velocity 0 is a note-off, and running status carries on",
       midi_file({track({0x00, 0x90, 60, 0, 0x00, 0xC0, 30, 0x00, 0x90, 61, 100, 0x10, 62, 100})}), {{0, 30}}, none},
      {"a program selected but never heard is loaded all the same",
       midi_file({track({0x00, 0xC3, 52})}), {{0, 52}}, none},
      {"meta events and system exclusive messages are skipped",
       midi_file({track({0x00, 0xFF, 0x03, 3, 'a', 'b', 'c', 0x00, 0xF0, 2, 0x7E, 0xF7, 0x00, 0xC1, 7, 0x00, 0x91, 60, 9})}),
       {{0, 7}}, none},
      {"a file cut short gives what came before the cut",
       [] {
         Bytes f = midi_file({track({0x00, 0xC0, 40, 0x00, 0x90, 60, 100, 0x00, 0xC0, 41, 0x00, 0x90, 61, 100})});
         // Dropping the last ten bytes removes the end event and the second program change with
         // its note, so the declared track length runs past the data.
         f.resize(f.size() - 10);
         return f;
       }(),
       {{0, 40}}, none},
      {"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, {}, none},
  };
  for (const Case& c : cases) {
    // The RIFF case expects no presets and no channel flagged, so an unknown file yields an empty
    // result rather than an error.
    const MidiInstruments found = instruments_played(c.file);
    EXPECT_EQ(found.presets, c.presets) << c.what;
    EXPECT_EQ(found.on_first_program.to_string(), c.on_first_program) << c.what;
  }
}

#ifndef _WIN32
TEST(Soundfonts, ThePlayersChoiceComesFirstThenTheSystemsDefaultThenDebiansFiles) {
  // The expected list shows the player's variable split on both ':' and ';', with the empty pieces
  // from "::" and the trailing ";" dropped.
  const std::vector<std::string> found =
      soundfont_candidates("/home/me/a.sf2::/home/me/b.sf3;", "/usr/share/sounds/sf2/default-GM.sf2");
  const std::vector<std::string> expected = {
      "/home/me/a.sf2",
      "/home/me/b.sf3",
      "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf3/MuseScore_General.sf3",
  };
  EXPECT_EQ(found, expected);
  // With neither variable set only the fixed files remain; the system default in the first call
  // equals the first fixed file, yet that call lists it once.
  EXPECT_EQ(soundfont_candidates(nullptr, nullptr), std::vector<std::string>(expected.begin() + 2, expected.end()));
}
#endif

}  // namespace
}  // namespace tramberla::sdl
