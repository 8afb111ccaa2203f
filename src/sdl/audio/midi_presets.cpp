/*
 * Finds which soundfont presets a Standard MIDI File will use, without playing it. The file is
 * walked chunk by chunk through a Reader whose reads stop at the end of the bytes instead of
 * passing it. Each MTrk chunk's channel messages are collected with absolute ticks and merged
 * across tracks in tick order. Bank selects, program changes and note-ons are then replayed per
 * channel. A damaged track ends its own reading, and what came before is kept.
 */
#include "sdl/audio/midi_presets.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace tramberla::sdl {
namespace {

// One channel message; data2 stays 0 for program change and channel pressure, which carry one data
// byte.
struct ChannelEvent {
  std::uint32_t tick;
  std::uint8_t status;
  std::uint8_t data1;
  std::uint8_t data2;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  std::size_t left() const { return bytes_.size() - at_; }
  std::optional<std::uint8_t> byte() {
    if (done()) return std::nullopt;
    return bytes_[at_++];
  }
  std::optional<std::uint8_t> peek() const {
    if (done()) return std::nullopt;
    return bytes_[at_];
  }
  // Bytes 00 00 01 2C, read with count 4, give 300.
  std::optional<std::uint32_t> big_endian(int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
      auto b = byte();
      if (!b) return std::nullopt;
      value = value << 8 | *b;
    }
    return value;
  }
  // A variable-length quantity: at most four bytes of seven bits.
  std::optional<std::uint32_t> quantity() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      auto b = byte();
      if (!b) return std::nullopt;
      // Seven bits per byte, high bit meaning more follow: 0x81 0x00 gives 1 << 7 | 0 = 128.
      value = value << 7 | (*b & 0x7Fu);
      if ((*b & 0x80u) == 0) return value;
    }
    // A fourth byte that still has its high bit set is refused.
    return std::nullopt;
  }
  bool skip(std::size_t count) {
    if (count > left()) return false;
    at_ += count;
    return true;
  }
  // Clamped to what is left, so a chunk length past the end gives a shorter body rather than a
  // failure.
  std::span<const std::uint8_t> take(std::size_t count) {
    count = std::min(count, left());
    auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// The channel messages of one track, with their absolute ticks.
void read_track(std::span<const std::uint8_t> track, std::vector<ChannelEvent>& events) {
  Reader r(track);
  std::uint32_t tick = 0;
  std::uint8_t running = 0;
  while (!r.done()) {
    auto delta = r.quantity();
    if (!delta) return;
    tick += *delta;
    auto first = r.peek();
    if (!first) return;
    std::uint8_t status = *first;
    if (status & 0x80u) {
      r.byte();
    } else if (running == 0) {
      return;  // data without a status to run on
    } else {
      status = running;
    }
    if (status == 0xFF) {  // meta event
      // The meta type byte, read and ignored.
      if (!r.byte()) return;
      auto length = r.quantity();
      if (!length || !r.skip(*length)) return;
      running = 0;
      continue;
    }
    if (status == 0xF0 || status == 0xF7) {  // system exclusive
      auto length = r.quantity();
      if (!length || !r.skip(*length)) return;
      running = 0;
      continue;
    }
    if (status >= 0xF0) return;  // not allowed in a file
    running = status;
    const bool one_data_byte = (status & 0xF0u) == 0xC0 || (status & 0xF0u) == 0xD0;
    auto d1 = r.byte();
    if (!d1) return;
    std::uint8_t d2 = 0;
    if (!one_data_byte) {
      auto b = r.byte();
      if (!b) return;
      d2 = *b;
    }
    events.push_back({tick, status, *d1, d2});
  }
}

}  // namespace

MidiInstruments instruments_played(std::span<const std::uint8_t> file) {
  std::vector<ChannelEvent> events;
  Reader r(file);
  // Each chunk is a four-byte id and a four-byte big-endian length; the MThd header is passed over
  // because only MTrk is read.
  while (r.left() >= 8) {
    const auto id = r.take(4);
    const auto length = r.big_endian(4);
    if (!length) break;
    const auto body = r.take(*length);
    if (std::equal(id.begin(), id.end(), "MTrk")) read_track(body, events);
  }
  // Tracks of a type 1 file play side by side: a program change in one
  // track applies to the notes of another from its tick on.
  std::stable_sort(events.begin(), events.end(),
                   [](const ChannelEvent& a, const ChannelEvent& b) { return a.tick < b.tick; });

  // Bank 0 on every channel until controller 0 says otherwise, as on a reset synthesiser.
  std::array<int, kMidiChannels> bank{};
  std::array<std::optional<MidiPreset>, kMidiChannels> preset;
  MidiInstruments played;
  for (const ChannelEvent& e : events) {
    const size_t channel = e.status & 0x0Fu;
    const bool percussion = channel == kPercussionChannel;
    switch (e.status & 0xF0) {
      case 0x90:
        if (e.data2 == 0) break;  // a note-off in disguise
        if (!preset[channel]) {
          played.on_first_program.set(channel);
          // A note on channel 9 before any program change gives preset {128, 0} and marks the
          // channel.
          preset[channel] = MidiPreset{percussion ? kPercussionBank : 0, 0};
        }
        played.presets.insert(*preset[channel]);
        break;
      case 0xB0:
        if (e.data1 == 0) bank[channel] = e.data2;
        break;
      case 0xC0:
        // Controller 0 with value 8, then program 5 on channel 2, gives {8, 5}; on channel 9 the
        // stored bank is ignored.
        preset[channel] = MidiPreset{percussion ? kPercussionBank : bank[channel], e.data1};
        // Selecting an instrument loads it, whether it plays or not.
        played.presets.insert(*preset[channel]);
        break;
      default:
        break;
    }
  }
  return played;
}

}  // namespace tramberla::sdl
