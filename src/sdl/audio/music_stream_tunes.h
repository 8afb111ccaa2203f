// The tunes through the mixer's one music stream (Mix_Music), whole tunes
// made ready somewhere else: the system's MIDI synthesiser on Windows, Ogg
// files fetched by the browser. One tune sounds at a time; a build says only
// how a tune is made ready, how it is let go and what it waits for at the end.
#pragma once

#include <SDL_mixer.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "base/platform.h"
#include "sdl/audio/tunes.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {

// A tune the mixer can play, with the file in memory it reads from, if it
// reads from memory: the bytes must outlive the stream, so they are declared
// first, destroyed last and replaced last.
struct StreamTune {
  std::unique_ptr<std::string> bytes;
  MusicPtr music;

  StreamTune() = default;
  StreamTune(StreamTune&&) = default;
  StreamTune& operator=(StreamTune&& other) noexcept {
    music = std::move(other.music);
    bytes = std::move(other.bytes);
    return *this;
  }
  ~StreamTune() = default;
};

class MusicStreamTunes : public Tunes {
 public:
  explicit MusicStreamTunes(AudioDevice& device) : device_(device) {}

  TuneSynth describe() const override { return {.available = true, .soundfont = {}}; }
  void hook_into_mixer() override;
  void open(int channel, const std::string& path) override;
  void play(int channel) override;
  void close(int channel) override;
  bool sounding() const override;
  void fade_out(int delay_ms, int fade_ms) override;
  void on_event(AudioEvent code) override;
  // Stops and frees at once; a build that can wait for a fade does so first.
  void finish() override;

 protected:
  // The mixer fades tunes in its own steps, one audio buffer each, so a stop
  // spans a few buffers.
  static constexpr int kMusicFadeMs = 80;

  // Starts making the tune at `path` ready for `channel`, to be handed to
  // ready() later on the game's thread; false when it could not even start.
  virtual bool make_ready(int channel, const std::string& path) = 0;
  // `channel` closes while its tune is still on its way. True: the tune is
  // disowned, and opening again makes it ready anew. False: it still comes,
  // kept if the player was opened again meanwhile, let go otherwise.
  virtual bool disown(int channel) = 0;
  // A tune nobody plays any more; freed here unless a build knows better.
  virtual void let_go(StreamTune) {}

  // The tune of `channel` is ready (without music: it could not be made so).
  void ready(int channel, StreamTune tune);
  bool opened(int channel) const { return players_[static_cast<size_t>(channel)].opened; }
  bool playing() const { return playing_ != nullptr; }
  bool finished() const { return finished_; }
  AudioDevice& device() { return device_; }

 private:
  struct Player {
    bool opened = false;
    // Being made ready, and whether it should start as soon as it is.
    bool readying = false;
    bool play_when_ready = false;
    StreamTune tune;
  };

  void start_music(Mix_Music* music);

  AudioDevice& device_;
  std::array<Player, kChannels> players_;
  Mix_Music* playing_ = nullptr;
  // A closed tune fading out, let go once it is silent; and the tune asked
  // to play meanwhile.
  StreamTune fading_;
  Mix_Music* music_after_fade_ = nullptr;
  int farewell_fade_ms_ = 0;
  bool finished_ = false;
};

}  // namespace tramberla::sdl
