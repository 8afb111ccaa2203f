// Records one tune as the game's own synthesiser plays it, for the web page,
// which has no synthesiser: the same settings, instruments and channel set-up
// (sdl/audio/fluid_setup.h), written as a 32-bit float WAV file to be
// encoded afterwards. Floating point, so that the recording keeps the
// headroom the desktop mixes the tunes with and still loses no detail.
//
// usage: tramberla-render-tune SOUNDFONT TUNE.mid OUT.wav RATE
#include <fluidsynth.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdl/audio/fluid_setup.h"
#include "sdl/audio/midi_presets.h"

namespace {

using tramberla::sdl::MidiInstruments;

// The longest tune is a few minutes; a file that never ends is cut here.
constexpr double kLongestSeconds = 15 * 60;
constexpr int kBlockFrames = 4096;

void put_u32(std::vector<char>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put_u16(std::vector<char>& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}

// A float WAV without the "fact" chunk, which only repeats the frame count
// and which the encoder would skip, saying so.
std::vector<char> wav_header(uint32_t frames, uint32_t rate) {
  constexpr uint16_t kFloatFormat = 3, kChannels = 2, kBits = 32;
  const uint32_t data_bytes = frames * kChannels * (kBits / 8);
  std::vector<char> h;
  for (char c : std::string("RIFF")) h.push_back(c);
  put_u32(h, 4 + (8 + 16) + (8 + data_bytes));
  for (char c : std::string("WAVEfmt ")) h.push_back(c);
  put_u32(h, 16);
  put_u16(h, kFloatFormat);
  put_u16(h, kChannels);
  put_u32(h, rate);
  put_u32(h, rate * kChannels * (kBits / 8));
  put_u16(h, kChannels * (kBits / 8));
  put_u16(h, kBits);
  for (char c : std::string("data")) h.push_back(c);
  put_u32(h, data_bytes);
  return h;
}

int fail(const std::string& what) {
  std::fprintf(stderr, "tramberla-render-tune: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return fail("usage: tramberla-render-tune SOUNDFONT TUNE.mid OUT.wav RATE");
  const std::string soundfont = argv[1], tune_path = argv[2], out_path = argv[3];
  const int rate = std::atoi(argv[4]);
  if (rate < 8000 || rate > 192000) return fail("rate out of range: " + std::string(argv[4]));

  std::ifstream in(tune_path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.eof() && !in.good()) return fail("cannot read " + tune_path);
  if (bytes.empty()) return fail(tune_path + " is empty");

  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_settings_t* settings = tramberla::sdl::new_tune_settings(rate);
  fluid_synth_t* synth = settings ? new_fluid_synth(settings) : nullptr;
  if (!synth) return fail("FluidSynth cannot start");
  const int sfont_id = fluid_synth_sfload(synth, soundfont.c_str(), 0);
  if (sfont_id == FLUID_FAILED) return fail("cannot load the soundfont " + soundfont);

  const MidiInstruments instruments = tramberla::sdl::instruments_played(bytes);
  tramberla::sdl::hold_instruments(synth, sfont_id, instruments);
  tramberla::sdl::start_channels(synth, sfont_id, instruments.on_first_program);
  fluid_player_t* player = new_fluid_player(synth);
  if (!player || fluid_player_add_mem(player, bytes.data(), bytes.size()) != FLUID_OK) {
    return fail(tune_path + " is not a MIDI file FluidSynth can play");
  }
  fluid_player_play(player);

  // The game lets a tune end when its player is done and its last notes
  // have died away: so does the recording.
  std::vector<float> samples;
  std::vector<float> left(kBlockFrames), right(kBlockFrames);
  const auto longest = static_cast<size_t>(kLongestSeconds * rate);
  while (samples.size() / 2 < longest) {
    if (fluid_player_get_status(player) == FLUID_PLAYER_DONE && fluid_synth_get_active_voice_count(synth) == 0) break;
    fluid_synth_write_float(synth, kBlockFrames, left.data(), 0, 1, right.data(), 0, 1);
    for (int i = 0; i < kBlockFrames; ++i) {
      samples.push_back(left[static_cast<size_t>(i)]);
      samples.push_back(right[static_cast<size_t>(i)]);
    }
  }
  delete_fluid_player(player);
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);

  const auto frames = static_cast<uint32_t>(samples.size() / 2);
  std::vector<char> out = wav_header(frames, static_cast<uint32_t>(rate));
  std::ofstream file(out_path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.write(reinterpret_cast<const char*>(samples.data()),
             static_cast<std::streamsize>(samples.size() * sizeof(float)));
  file.close();
  if (!file) return fail("cannot write " + out_path);
  return 0;
}
