// The media players against SDL's disk audio driver: what the mixer plays
// lands in a file, which tells sound from silence.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../long_folder.h"
#include "base/fatal_error.h"
#include "sdl/audio/mixer.h"
#include "sdl/audio/music_stream_tunes.h"
#include "test_folder.h"

namespace tramberla::sdl {
namespace {

namespace fs = std::filesystem;
using test::make_test_folder;
using test::utf8;

void put16(std::ofstream& o, uint16_t v) { o.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void put32(std::ofstream& o, uint32_t v) {
  put16(o, static_cast<uint16_t>(v & 0xFFFF));
  put16(o, static_cast<uint16_t>(v >> 16));
}

// A 440 Hz tone of `ms` milliseconds, 16-bit mono.
void write_tone_wav(const fs::path& path, int ms) {
  const int rate = 22050, samples = rate * ms / 1000;
  std::ofstream o(path, std::ios::binary);
  o << "RIFF";
  put32(o, 36 + samples * 2);
  o << "WAVEfmt ";
  put32(o, 16);
  put16(o, 1);
  put16(o, 1);
  put32(o, rate);
  put32(o, rate * 2);
  put16(o, 2);
  put16(o, 16);
  o << "data";
  put32(o, samples * 2);
  for (int i = 0; i < samples; ++i) put16(o, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1254))));
}

// A General MIDI tune of four loud piano notes, one after another.
void write_tune(const fs::path& path) {
  std::vector<uint8_t> track;
  for (uint8_t note : {uint8_t{60}, uint8_t{64}, uint8_t{67}, uint8_t{72}}) {
    for (uint8_t b : {uint8_t{0x00}, uint8_t{0x90}, note, uint8_t{0x7F}}) track.push_back(b);
    for (uint8_t b : {uint8_t{0x83}, uint8_t{0x60}, uint8_t{0x80}, note, uint8_t{0x40}}) track.push_back(b);
  }
  for (uint8_t b : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x2F}, uint8_t{0x00}}) track.push_back(b);
  std::ofstream o(path, std::ios::binary);
  const uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  o.write(reinterpret_cast<const char*>(header), sizeof header);
  const uint32_t n = static_cast<uint32_t>(track.size());
  const uint8_t len[] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  o.write(reinterpret_cast<const char*>(len), 4);
  o.write(reinterpret_cast<const char*>(track.data()), static_cast<std::streamsize>(track.size()));
}

// Three short hits of the woodblock on the percussion channel, 600 ms apart,
// the first after a rest of 300 ms (at 480 ticks a beat of 500 ms).
void write_knocks(const fs::path& path) {
  std::vector<uint8_t> track;
  for (int i = 0; i < 3; ++i) {
    // 288 ticks of rest, then 480 between the end of a hit and the next.
    if (i == 0) {
      for (uint8_t b : {uint8_t{0x82}, uint8_t{0x20}}) track.push_back(b);
    } else {
      for (uint8_t b : {uint8_t{0x83}, uint8_t{0x60}}) track.push_back(b);
    }
    for (uint8_t b :
         {uint8_t{0x99}, uint8_t{76}, uint8_t{0x7F}, uint8_t{0x60}, uint8_t{0x89}, uint8_t{76}, uint8_t{0x40}})
      track.push_back(b);
  }
  for (uint8_t b : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x2F}, uint8_t{0x00}}) track.push_back(b);
  std::ofstream o(path, std::ios::binary);
  const uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
  o.write(reinterpret_cast<const char*>(header), sizeof header);
  const uint32_t n = static_cast<uint32_t>(track.size());
  const uint8_t len[] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  o.write(reinterpret_cast<const char*>(len), 4);
  o.write(reinterpret_cast<const char*>(track.data()), static_cast<std::streamsize>(track.size()));
}

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_test_folder("tramberla-audio-");
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", utf8(dir_ / "out.raw").c_str(), 1);
    write_tone_wav(dir_ / "tono.wav", 500);
    // For the fades: on a busy machine the test may wake late, and a tone
    // that ends by itself first would be cut by its own end, not faded.
    write_tone_wav(dir_ / "lungo.wav", 20000);
    write_tune(dir_ / "01.mid");
    write_knocks(dir_ / "02.mid");
  }
  void TearDown() override {
    fs::remove_all(dir_);
    SDL_Quit();  // the event queue the player used
  }

  // Plays `path` on `channel` for a while and returns the largest sample.
  int loudest(int channel, const fs::path& path, bool expect_sound = true) {
    return loudest(channel, utf8(path), expect_sound);
  }
  int loudest(int channel, const std::string& file, bool expect_sound = true);

  // How much the disk driver has written, in milliseconds of the stream:
  // the clock the tests go by. The audio thread plays late on a busy
  // machine, never differently.
  double stream_ms() const {
    std::error_code error;
    const auto bytes = fs::file_size(dir_ / "out.raw", error);
    return error ? 0.0 : static_cast<double>(bytes) * 1000 / (44100 * 4);
  }

  // The samples written so far (16-bit, interleaved).
  std::vector<int> output() const {
    std::ifstream in(dir_ / "out.raw", std::ios::binary);
    std::vector<int> samples;
    for (int16_t s; in.read(reinterpret_cast<char*>(&s), 2);) samples.push_back(s);
    return samples;
  }

  fs::path dir_;
};

// Hands the player its events, as the game's loop does, for `ms` of the
// wall clock: for what the device does in real time, or a tune played
// outside the mixer's output.
void pump(MixerPlayer& player, Uint64 ms) {
  const Uint64 until = SDL_GetTicks64() + ms;
  for (Uint64 now = SDL_GetTicks64(); now < until; now = SDL_GetTicks64()) {
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 20)) player.on_event(event);
  }
}

// Hands the player its events until `done` holds, at most 30 s: false if
// it never did. `finished` counts the "fell silent" events handed over.
int finished = 0;
template <class Done>
bool pump_until(MixerPlayer& player, Done done) {
  const Uint64 deadline = SDL_GetTicks64() + 30000;
  while (!done()) {
    if (SDL_GetTicks64() > deadline) return false;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 10)) {
      player.on_event(event);
      if (event.type == audio_event_type() && event.user.code == kSoundFinished) ++finished;
    }
  }
  return true;
}

// Nothing sounds: every fade has been played to its end.
bool quiet(const MixerPlayer& player) { return Mix_Playing(-1) == 0 && !player.tune_sounding(); }

// The device parked, as the player leaves it after a quiet spell.
bool device_parked() {
  for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PAUSED) return true;
  }
  return false;
}

void play(MixerPlayer& player, int channel) {
  for (const char* command : {"Prev", "Open", "Play"}) player.command(channel, command);
}

int DiskAudio::loudest(int channel, const std::string& file, bool expect_sound) {
  {
    MixerPlayer player;
    if (!player.has_device()) ADD_FAILURE() << "no disk audio device: " << SDL_GetError();
    player.set_file(channel, file);
    play(player, channel);
    // A tune is loaded on a worker thread (slowly, when the soundfont is not
    // yet in the disk cache) and starts when it says it is ready.
    if (expect_sound) {
      EXPECT_TRUE(pump_until(player, [&] { return !quiet(player); })) << "nothing began to sound";
      const double from = stream_ms();
      EXPECT_TRUE(pump_until(player, [&] { return quiet(player) || stream_ms() >= from + 1500; }));
    } else {
      pump(player, 1500);  // time for a sound that should not be there
    }
    player.command(channel, "Close");
  }
  std::ifstream in(dir_ / "out.raw", std::ios::binary);
  int peak = 0;
  for (int16_t s; in.read(reinterpret_cast<char*>(&s), 2);) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

constexpr int kLoud = 1000;

// Why a tune cannot be heard in the mixer's output here; empty when it can.
std::string tunes_unheard() {
  const TuneSynth synth = MixerPlayer().tune_synth();
  if (!synth.available) return "this machine plays no tunes (no General MIDI soundfont, or no MIDI device)";
  if (synth.soundfont.empty()) return "tunes are played by the system's MIDI synthesiser, outside the mixer's output";
  return {};
}

// Where each stretch of sound ends: the sample after its last loud one,
// once at least 100 ms of silence follow (or the output ends).
std::vector<size_t> sound_ends(const std::vector<int>& s) {
  const size_t gap = 44100 * 2 / 10;
  std::vector<size_t> ends;
  size_t last_loud = 0;
  bool in_sound = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (std::abs(s[i]) >= kLoud / 10) {
      last_loud = i;
      in_sound = true;
    } else if (in_sound && i - last_loud > gap) {
      ends.push_back(last_loud + 1);
      in_sound = false;
    }
  }
  if (in_sound) ends.push_back(last_loud + 1);
  return ends;
}

// The loudest sample in the `ms` before `end`, against the loudest of all.
double tail_level(const std::vector<int>& s, size_t end, int ms) {
  const size_t span = static_cast<size_t>(44100 * 2 * ms / 1000);
  int tail = 0, peak = 0;
  for (size_t i = 0; i < end; ++i) {
    peak = std::max(peak, std::abs(s[i]));
    if (i + span >= end) tail = std::max(tail, std::abs(s[i]));
  }
  return peak == 0 ? 0 : static_cast<double>(tail) / peak;
}

TEST_F(DiskAudio, ClosingASoundFadesItOutInsteadOfCuttingIt) {
  {
    MixerPlayer player;
    player.set_file(5, utf8(dir_ / "lungo.wav"));
    play(player, 5);
    const double from = stream_ms();
    ASSERT_TRUE(pump_until(player, [&] { return stream_ms() >= from + 200; })) << "nothing written";
    player.command(5, "Close");
    ASSERT_TRUE(pump_until(player, [&] { return quiet(player); })) << "the tone goes on";
  }
  const std::vector<int> s = output();
  const std::vector<size_t> ends = sound_ends(s);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_LT(tail_level(s, ends[0], 2), 0.4) << "the wave jumps from loud to silence";
  EXPECT_GT(tail_level(s, ends[0], 10), 0.1) << "no sound left just before the stop";
}

TEST_F(DiskAudio, TheEndOfTheProgramFadesWhatStillSounds) {
  {
    MixerPlayer player;
    player.set_file(18, utf8(dir_ / "lungo.wav"));
    play(player, 18);
    const double from = stream_ms();
    ASSERT_TRUE(pump_until(player, [&] { return stream_ms() >= from + 200; })) << "nothing written";
  }
  const std::vector<int> s = output();
  const std::vector<size_t> ends = sound_ends(s);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_LT(tail_level(s, ends[0], 2), 0.4);
}

TEST_F(DiskAudio, ClosingATuneFadesItOut) {
  if (const std::string why = tunes_unheard(); !why.empty()) GTEST_SKIP() << why;
  {
    MixerPlayer player;
    player.set_file(27, utf8(dir_ / "01.mid"));
    play(player, 27);
    ASSERT_TRUE(pump_until(player, [&] { return player.tune_sounding(); })) << "the tune does not begin";
    const double from = stream_ms();
    ASSERT_TRUE(pump_until(player, [&] { return stream_ms() >= from + 400; }));  // into the first note
    player.command(27, "Close");
    ASSERT_TRUE(pump_until(player, [&] { return quiet(player); })) << "the tune goes on";
  }
  const std::vector<int> s = output();
  const std::vector<size_t> ends = sound_ends(s);
  ASSERT_FALSE(ends.empty());
  EXPECT_LT(tail_level(s, ends.back(), 2), 0.4);
}

// As from one tune of the playlist to the next: the first is closed and the
// second started in the same tick.
TEST_F(DiskAudio, TheNextTuneFollowsTheOneClosed) {
  if (const std::string why = tunes_unheard(); !why.empty()) GTEST_SKIP() << why;
  {
    MixerPlayer player;
    player.set_file(27, utf8(dir_ / "01.mid"));
    player.set_file(28, utf8(dir_ / "02.mid"));
    play(player, 27);
    ASSERT_TRUE(pump_until(player, [&] { return player.tune_sounding(); })) << "the tune does not begin";
    const double from = stream_ms();
    ASSERT_TRUE(pump_until(player, [&] { return stream_ms() >= from + 400; }));  // into the first note
    player.command(27, "Close");
    play(player, 28);
    // The three knocks and their echo: the second tune has played to its end.
    ASSERT_TRUE(pump_until(player, [&] { return quiet(player) && sound_ends(output()).size() >= 4; }))
        << "the second tune did not play to its end";
  }
  const std::vector<int> s = output();
  const std::vector<size_t> ends = sound_ends(s);
  // The piano, cut by the close, then each knock on its own.
  ASSERT_EQ(ends.size(), 4u);
  std::vector<size_t> starts;
  for (size_t k = 0; k < 3; ++k) {
    size_t i = ends[k];
    while (i < s.size() && std::abs(s[i]) < kLoud / 10) ++i;
    starts.push_back(i);
  }
  // The second tune plays as written, from its beginning: its knocks keep
  // their 600 ms in the output.
  const double frame_ms = 1000.0 / 44100 / 2;
  EXPECT_NEAR(static_cast<double>(starts[1] - starts[0]) * frame_ms, 600, 15);
  EXPECT_NEAR(static_cast<double>(starts[2] - starts[1]) * frame_ms, 600, 15);
}

TEST_F(DiskAudio, TheFarewellFadesOutByTheTimeTheProgramEnds) {
  const int ends_in_ms = 300;
  double called_ms = 0;
  {
    MixerPlayer player;
    player.set_file(18, utf8(dir_ / "lungo.wav"));
    play(player, 18);
    called_ms = stream_ms();
    player.fade_out_within(ends_in_ms);
    ASSERT_TRUE(pump_until(player, [&] { return quiet(player); })) << "still sounding";
  }
  const std::vector<int> s = output();
  const std::vector<size_t> ends = sound_ends(s);
  ASSERT_EQ(ends.size(), 1u);
  // From the call, or from the start of the tone if it came later; the
  // audio thread may have mixed one buffer (23 ms) not yet written then.
  size_t start = static_cast<size_t>(called_ms * 44100 / 1000) * 2;
  while (start < s.size() && std::abs(s[start]) < kLoud / 10) ++start;
  EXPECT_LT(ends[0] - start, 44100u * 2 * (ends_in_ms + 30) / 1000) << "still sounding after the end";
  EXPECT_LT(tail_level(s, ends[0], 30), 0.2) << "not faded";
}

TEST_F(DiskAudio, TheDeviceStaysOpenThroughAQuietSpell) {
  // Reopening the device starts its output over: the first sound would be
  // lost from the file.
  {
    MixerPlayer player;
    player.set_file(5, utf8(dir_ / "tono.wav"));
    play(player, 5);
    ASSERT_TRUE(pump_until(player, [&] { return quiet(player); })) << "the tone goes on";
    ASSERT_TRUE(pump_until(player, device_parked)) << "the device does not rest after the tone";
    play(player, 5);
    ASSERT_TRUE(pump_until(player, [&] { return quiet(player); })) << "the second tone goes on";
  }
  EXPECT_EQ(sound_ends(output()).size(), 2u);
}

// An open sound that has ended keeps its file, not its samples: a later
// "Play" makes them again without reading the disk.
TEST_F(DiskAudio, AnOpenSoundPlaysAgainAfterItsEndFromTheFileReadAtOpen) {
  {
    MixerPlayer player;
    player.set_file(5, utf8(dir_ / "tono.wav"));
    play(player, 5);
    fs::remove(dir_ / "tono.wav");
    // The tone ends, and its samples go when the player hears of it.
    const int before = finished;
    ASSERT_TRUE(pump_until(player, [&] { return quiet(player) && finished > before; })) << "the tone goes on";
    // Silence in between, for the second tone to be heard on its own.
    const double from = stream_ms();
    ASSERT_TRUE(pump_until(player, [&] { return stream_ms() >= from + 200; })) << "nothing written";
    player.command(5, "Play");
    ASSERT_TRUE(pump_until(player, [&] { return quiet(player); })) << "the second tone goes on";
  }
  EXPECT_EQ(sound_ends(output()).size(), 2u);
}

// The game opens the device once its first frame is on the screen: the
// welcome asked for at start-up sounds then.
TEST_F(DiskAudio, ASoundAskedForBeforeTheDeviceOpensSoundsWhenItDoes) {
  {
    MixerPlayer player(MixerPlayer::Opening::later);
    player.set_file(5, utf8(dir_ / "tono.wav"));
    play(player, 5);
    EXPECT_FALSE(player.has_device());
    player.open_device();
    EXPECT_TRUE(player.has_device());
    ASSERT_TRUE(pump_until(player, [&] { return quiet(player); })) << "the tone goes on";
  }
  EXPECT_EQ(sound_ends(output()).size(), 1u);
}

// Samples at the ends of the 16-bit range: where the mix was clipped.
int clipped(const std::vector<int>& samples) {
  return static_cast<int>(
      std::count_if(samples.begin(), samples.end(), [](int s) { return s >= 32767 || s <= -32767; }));
}

// The game's loudest moments at once, over its first tune: the four cards
// of a deal, a click, a good buy, a removal, the first place's fanfare and
// the start of a game. Each file peaks at 1 dB under full scale.
TEST_F(DiskAudio, TheLoudestMomentsStayUnderFullScale) {
  const std::string data = TRAMBERLA_GAME_DATA;
  const struct {
    int channel;
    const char* file;
  } sounds[] = {{13, "/Audio/CARTA1.Wav"}, {14, "/Audio/CARTA2.Wav"}, {15, "/Audio/CARTA3.Wav"},
                {16, "/Audio/CARTA4.Wav"}, {24, "/Audio/Click.Wav"},  {1, "/Audio/SI01.Wav"},
                {0, "/Audio/VIA1.Wav"},    {20, "/Audio/Class1.Wav"}, {25, "/Audio/Gioca1.Wav"}};
  {
    MixerPlayer player;
    ASSERT_TRUE(player.has_device()) << SDL_GetError();
    const bool with_tune = tunes_unheard().empty();
    if (with_tune) {
      player.set_file(27, data + "/Musiche/01.mid");
      play(player, 27);
      ASSERT_TRUE(pump_until(player, [&] { return player.tune_sounding(); })) << "the tune does not begin";
    }
    for (const auto& sound : sounds) player.set_file(sound.channel, data + sound.file);
    for (const auto& sound : sounds) play(player, sound.channel);
    const double from = stream_ms();
    ASSERT_TRUE(pump_until(player, [&] { return stream_ms() >= from + 3000; }));
  }
  const std::vector<int> s = output();
  EXPECT_EQ(clipped(s), 0) << "of " << s.size() << " samples";
  int peak = 0;
  for (int sample : s) peak = std::max(peak, std::abs(sample));
  EXPECT_GT(peak, 26000) << "the loudest moment came out quieter than one sound alone";
}

// One sound alone keeps its level: the headroom of the mix is given back.
// The tone peaks at 8000.
TEST_F(DiskAudio, OneSoundKeepsItsLevel) { EXPECT_NEAR(loudest(5, dir_ / "tono.wav"), 8000, 240); }

TEST_F(DiskAudio, ASoundEffectIsHeard) { EXPECT_GT(loudest(5, dir_ / "tono.wav"), 1000); }

TEST_F(DiskAudio, ASoundDeeperThan260CharactersIsHeard) {
  const tramberla::test::LongFolder deep;
  std::ifstream in(dir_ / "tono.wav", std::ios::binary);
  deep.write("tono.wav", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  EXPECT_GT(loudest(5, deep.root() + "tono.wav"), 1000);
}

TEST_F(DiskAudio, ATuneIsHeardThroughTheSoundfont) {
  if (const std::string why = tunes_unheard(); !why.empty()) GTEST_SKIP() << why;
  EXPECT_GT(loudest(27, dir_ / "01.mid"), 100);
}

TEST_F(DiskAudio, ATuneOutsideTheMixerLeavesTheSoundsAloneAndCanBePlayedAgain) {
  const TuneSynth synth = MixerPlayer().tune_synth();
  if (!synth.soundfont.empty()) GTEST_SKIP() << "tunes go through the mixer's output here: the tests above hear them";
  {
    MixerPlayer player;
    if (synth.available) {
      // Windows' own synthesiser reads the file, not a decoder that would
      // want patch files.
      MusicPtr tune(Mix_LoadMUS(utf8(dir_ / "01.mid").c_str()));
      ASSERT_TRUE(tune) << Mix_GetError();
      EXPECT_EQ(Mix_GetMusicType(tune.get()), MUS_MID);
      EXPECT_TRUE(Mix_HasMusicDecoder("NATIVEMIDI"));
    }
    // Played, closed and played again, as from one game to the next; on a
    // machine without a MIDI device, silently.
    player.set_file(27, utf8(dir_ / "01.mid"));
    play(player, 27);
    pump(player, 300);
    player.set_file(5, utf8(dir_ / "tono.wav"));
    play(player, 5);
    EXPECT_TRUE(pump_until(player, [] { return Mix_Playing(5) == 0; })) << "the tone goes on";
    player.command(27, "Close");
    play(player, 27);
    pump(player, 300);
    player.command(27, "Close");
  }
  EXPECT_EQ(sound_ends(output()).size(), 1u) << "the tone alone, nothing of the tune, in the mixer's output";
}

TEST_F(DiskAudio, AMissingFileIsSilence) { EXPECT_EQ(loudest(5, dir_ / "manca.wav", false), 0); }

// A sound file that holds no sound is silence too, and the output says once
// which file it is; a missing one says nothing, as before.
TEST_F(DiskAudio, ASoundFileThatHoldsNoSoundIsSaidOnceOnTheErrorOutput) {
  std::ofstream(dir_ / "vuoto.wav");
  std::ofstream(dir_ / "rotto.wav", std::ios::binary) << "RIFF\x10\0\0\0WAVEnon un suono";
  testing::internal::CaptureStderr();
  {
    MixerPlayer player;
    ASSERT_TRUE(player.has_device()) << SDL_GetError();
    const char* files[] = {"vuoto.wav", "rotto.wav", "manca.wav"};
    for (int round = 0; round < 2; ++round) {
      for (int c = 0; c < 3; ++c) {
        player.set_file(c, utf8(dir_ / files[c]));
        play(player, c);
        player.command(c, "Close");
      }
    }
  }
  // The game's own lines (SDL's disk driver says where it writes).
  std::string said;
  std::istringstream captured(testing::internal::GetCapturedStderr());
  for (std::string l; std::getline(captured, l);) {
    if (l.starts_with("Tramberla:")) said += l + "\n";
  }
  auto line = [&](const char* file, const char* problem) {
    return "Tramberla: avviso: impossibile riprodurre il suono «" + shown_path(utf8(dir_ / file)) + "»: " + problem +
           "; il gioco continua senza.\n";
  };
  EXPECT_EQ(said, line("vuoto.wav", "il file è vuoto") + line("rotto.wav", "il file non contiene un suono leggibile"));
}

// The tunes through the mixer's music stream, whoever makes them ready: here
// the test, which hands each tune over when it chooses.
class HandedTunes final : public MusicStreamTunes {
 public:
  HandedTunes(AudioDevice& device, bool disowns) : MusicStreamTunes(device), disowns_(disowns) {}
  ~HandedTunes() override { finish(); }
  bool busy() const override { return false; }

  // The file last asked for on `channel` arrives.
  void hand_over(int channel) {
    StreamTune tune;
    tune.music.reset(Mix_LoadMUS(asked_[static_cast<size_t>(channel)].c_str()));
    ASSERT_TRUE(tune.music) << Mix_GetError();
    ready(channel, std::move(tune));
  }
  int times_asked = 0;

 private:
  bool make_ready(int channel, const std::string& path) override {
    asked_[static_cast<size_t>(channel)] = path;
    ++times_asked;
    return true;
  }
  bool disown(int) override { return disowns_; }

  bool disowns_;
  std::array<std::string, kChannels> asked_;
};

class NoDevice final : public AudioDevice {
 public:
  void wake() override {}
  void rest_when_quiet() override {}
};

// The mixer opened on the disk driver, for tunes without a MixerPlayer.
class MusicStream {
 public:
  MusicStream() {
    SDL_InitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
    opened_ = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    // What an earlier stream said of its tunes is no news to this one.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  ~MusicStream() {
    if (opened_) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO | SDL_INIT_EVENTS);
  }
  bool opened() const { return opened_; }

 private:
  bool opened_ = false;
};

// Hands the tunes their events until one says a tune fell silent, at most
// 30 s: false if none did.
bool pump_until_silent(Tunes& tunes) {
  const Uint64 deadline = SDL_GetTicks64() + 30000;
  while (SDL_GetTicks64() <= deadline) {
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, 10) || event.type != audio_event_type()) continue;
    const auto code = static_cast<AudioEvent>(event.user.code);
    tunes.on_event(code);
    if (code == kSoundFinished) return true;
  }
  return false;
}

// As from one tune of the playlist to the next, the next one closed in turn
// before the first has faded out (a new game): it must never start.
TEST_F(DiskAudio, ATuneAskedForDuringAFadeStartsAfterItUnlessClosedMeanwhile) {
  for (const bool closed_meanwhile : {false, true}) {
    SCOPED_TRACE(closed_meanwhile ? "closed meanwhile" : "left open");
    MusicStream stream;
    ASSERT_TRUE(stream.opened()) << Mix_GetError();
    NoDevice device;
    HandedTunes tunes(device, true);
    tunes.hook_into_mixer();
    tunes.open(1, utf8(dir_ / "lungo.wav"));
    tunes.hand_over(1);
    tunes.play(1);
    ASSERT_TRUE(tunes.sounding());
    tunes.open(2, utf8(dir_ / "tono.wav"));
    tunes.hand_over(2);
    tunes.close(1);
    tunes.play(2);
    if (closed_meanwhile) tunes.close(2);
    ASSERT_TRUE(pump_until_silent(tunes)) << "the first tune does not fade out";
    EXPECT_EQ(tunes.sounding(), !closed_meanwhile);
  }
}

TEST_F(DiskAudio, ATuneThatComesAfterItsPlayerClosedIsLetGoUnlessOpenedAgain) {
  struct Case {
    const char* what;
    bool disowns;  // the build drops a tune on its way when its player closes
    bool reopened;
    int times_asked;
    bool sounds;
  };
  const Case cases[] = {
      {"kept coming, nobody wants it", false, false, 1, false},
      {"kept coming, the player opened again and asked to play", false, true, 1, true},
      {"dropped, asked for anew on the second opening", true, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MusicStream stream;
    ASSERT_TRUE(stream.opened()) << Mix_GetError();
    NoDevice device;
    HandedTunes tunes(device, c.disowns);
    tunes.open(3, utf8(dir_ / "tono.wav"));
    tunes.play(3);
    tunes.close(3);
    if (c.reopened) {
      tunes.open(3, utf8(dir_ / "tono.wav"));
      tunes.play(3);
    }
    tunes.hand_over(3);
    tunes.play(3);
    EXPECT_EQ(tunes.times_asked, c.times_asked);
    EXPECT_EQ(tunes.sounding(), c.sounds);
  }
}

}  // namespace
}  // namespace tramberla::sdl
