// Which instruments a Standard MIDI File plays, found before it is played:
// the synthesiser loads an instrument's samples when a tune first selects
// it, and that loading must happen on a worker thread, not in the middle of
// the audio callback.
#pragma once

#include <bitset>
#include <cstdint>
#include <set>
#include <span>

namespace tramberla::sdl {

// A General MIDI soundfont's preset: bank 128 is the percussion bank.
struct MidiPreset {
  int bank = 0;
  int program = 0;
  auto operator<=>(const MidiPreset&) const = default;
};
inline constexpr int kPercussionBank = 128;
inline constexpr int kPercussionChannel = 9;

inline constexpr int kMidiChannels = 16;

struct MidiInstruments {
  // The presets that program changes select or that sound a note, following
  // the program changes and bank selects (GS style: controller 0 picks the bank the next program change
  // takes it from, and the percussion channel 10 keeps the percussion bank)
  // of all tracks in time order.
  std::set<MidiPreset> presets;
  // The channels that sound a note before any program change of theirs:
  // they play what a reset synthesiser gives them, program 0 of bank 0 (of
  // the percussion bank on channel 10).
  std::bitset<kMidiChannels> on_first_program;
};

// What `file`, a Standard MIDI File, plays. A malformed or truncated file
// gives what was found before the damage.
MidiInstruments instruments_played(std::span<const std::uint8_t> file);

}  // namespace tramberla::sdl
