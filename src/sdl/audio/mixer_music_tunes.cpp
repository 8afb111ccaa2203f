// The tunes through the mixer's music stream, played by the system's own
// MIDI synthesiser (Windows: Microsoft's General MIDI synthesiser behind
// the MIDI mapper; no soundfont to find or load).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// mmsystem.h builds on windows.h.
#include <mmsystem.h>
#endif

#include "base/platform.h"
#include "sdl/audio/music_stream_tunes.h"
#include "sdl/system/game_file.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {
namespace {

// Tunes are freed off the game's thread: closing a MIDI stream can take a
// while.
std::atomic<int> g_freeing{0};
void free_music_later(MusicPtr music) {
  if (!music) return;
  ++g_freeing;
  SDL_Thread* thread = SDL_CreateThread(
      [](void* data) -> int {
        Mix_FreeMusic(static_cast<Mix_Music*>(data));
        --g_freeing;
        post_audio_event(kSoundFinished);
        return 0;
      },
      "tramberla-free", music.get());
  if (!thread) {
    --g_freeing;
    return;  // freed here after all
  }
  music.release();
  SDL_DetachThread(thread);
}

class MixerMusicTunes final : public MusicStreamTunes {
 public:
  explicit MixerMusicTunes(AudioDevice& device) : MusicStreamTunes(device) {}
  ~MixerMusicTunes() override { finish(); }

  bool busy() const override {
    if (g_freeing > 0) return true;
    return std::any_of(loads_.begin(), loads_.end(), [](const auto& load) { return load != nullptr; });
  }

  void on_event(AudioEvent code) override {
    if (code == kTuneReady) {
      for (int c = 0; c < kChannels; ++c) finish_loading(c);
    } else {
      MusicStreamTunes::on_event(code);
    }
  }

  void finish() override {
    if (finished()) return;
    if (playing() && Mix_PlayingMusic()) {
      Mix_FadeOutMusic(kMusicFadeMs);
      const Uint64 until = SDL_GetTicks64() + kMusicFadeMs + 200;
      while (Mix_PlayingMusic() && SDL_GetTicks64() < until) SDL_Delay(5);
    }
    MusicStreamTunes::finish();
    for (auto& load : loads_) {
      if (!load) continue;
      // A tune still loading cannot be abandoned: its thread would find the
      // mixer gone.
      while (!load->done) SDL_Delay(5);
      Mix_FreeMusic(load->music);
      load.reset();
    }
    while (g_freeing > 0) SDL_Delay(5);
  }

 private:
  // A tune being loaded on a worker thread.
  struct Load {
    std::string path;
    Mix_Music* music = nullptr;
    std::atomic<bool> done{false};
  };

  bool make_ready(int channel, const std::string& path) override {
    auto load = std::make_shared<Load>();
    load->path = path;
    // An SDL thread rather than a standard one, so that SDL frees what it
    // keeps per thread when the loader ends.
    auto* handoff = new std::shared_ptr<Load>(load);
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) -> int {
          std::unique_ptr<std::shared_ptr<Load>> mine(static_cast<std::shared_ptr<Load>*>(data));
          Load& l = **mine;
          l.music = Mix_LoadMUS_RW(open_game_file(l.path), 1);
          l.done = true;
          post_audio_event(kTuneReady);
          return 0;
        },
        "tramberla-tune", handoff);
    if (!thread) {
      delete handoff;
      return false;
    }
    SDL_DetachThread(thread);
    loads_[static_cast<size_t>(channel)] = std::move(load);
    return true;
  }

  // A loader cannot be stopped: what it loads comes all the same, and is
  // kept if the player was opened again meanwhile.
  bool disown(int) override { return false; }

  // On the game's thread, once a loader has announced a loaded tune.
  void finish_loading(int channel) {
    std::shared_ptr<Load>& load = loads_[static_cast<size_t>(channel)];
    if (!load || !load->done) return;
    StreamTune tune;
    tune.music.reset(load->music);
    load.reset();
    ready(channel, std::move(tune));
  }

  // Freeing a tune takes the mixer's lock: the device has to be awake.
  void let_go(StreamTune tune) override {
    if (!tune.music) return;
    device().wake();
    free_music_later(std::move(tune.music));
    device().rest_when_quiet();
  }

  std::array<std::shared_ptr<Load>, kChannels> loads_;
};

}  // namespace

std::unique_ptr<Tunes> make_tunes(AudioDevice& device, int) {
#ifdef _WIN32
  // Without any MIDI output (a server; Wine without a sequencer) the tunes
  // stay off and are not even loaded: the mixer would open a MIDI stream
  // for each, and Wine's MIDI mapper, asked again after failing once,
  // crashes the program.
  if (midiOutGetNumDevs() == 0) return nullptr;
  // Every Windows has a General MIDI synthesiser behind its MIDI mapper
  // (Microsoft GS Wavetable Synth), with no soundfont to find. SDL_mixer
  // plays through it only when asked: otherwise it tries Timidity first,
  // which would want patch files that nobody has here. SDL_NATIVE_MUSIC=0
  // in the environment still picks Timidity, for a player who set up
  // TIMIDITY_CFG.
  SDL_SetHint("SDL_NATIVE_MUSIC", "1");
#endif
  Mix_Init(MIX_INIT_MID);
  return std::make_unique<MixerMusicTunes>(device);
}

}  // namespace tramberla::sdl
