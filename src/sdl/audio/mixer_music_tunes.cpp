// The tunes through the mixer's music stream, played by the system's own
// MIDI synthesiser (Windows: Microsoft's General MIDI synthesiser behind
// the MIDI mapper; no soundfont to find or load).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <utility>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// mmsystem.h builds on windows.h.
#include <mmsystem.h>
#endif

#include "base/platform.h"
#include "sdl/audio/tunes.h"
#include "sdl/system/game_file.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {
namespace {

// The mixer fades tunes in its own steps, one audio buffer each, so a stop
// spans a few buffers.
constexpr int kMusicFadeMs = 80;

void music_finished() { post_audio_event(kSoundFinished); }

Uint32 farewell_timer(Uint32, void*) {
  post_audio_event(kFarewellFade);
  return 0;
}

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

class MixerMusicTunes final : public Tunes {
 public:
  explicit MixerMusicTunes(AudioDevice& device) : device_(device) {}
  ~MixerMusicTunes() override { finish(); }

  TuneSynth describe() const override { return {.available = true, .soundfont = {}}; }

  void hook_into_mixer() override { Mix_HookMusicFinished(music_finished); }

  void open(int channel, const std::string& path) override {
    Player& p = players_[static_cast<size_t>(channel)];
    p.opened = true;
    if (p.music || p.loading) return;
    p.path = path;
    start_loading(p);
  }

  void play(int channel) override {
    Player& p = players_[static_cast<size_t>(channel)];
    if (!p.opened) return;
    if (p.music) {
      start_music(p.music.get());
    } else if (p.loading) {
      p.play_when_loaded = true;
    }
  }

  void close(int channel) override {
    Player& p = players_[static_cast<size_t>(channel)];
    p.opened = false;
    p.play_when_loaded = false;
    if (!p.music) return;
    if (music_after_fade_ == p.music.get()) music_after_fade_ = nullptr;
    if (playing_ == p.music.get()) {
      playing_ = nullptr;
      if (Mix_PlayingMusic() && !fading_ && Mix_FadeOutMusic(kMusicFadeMs)) {
        fading_ = std::move(p.music);
        return;
      }
      Mix_HaltMusic();
    }
    free_later(std::move(p.music));
  }

  bool sounding() const override { return Mix_PlayingMusic() != 0; }

  bool busy() const override {
    if (g_freeing > 0) return true;
    return std::any_of(players_.begin(), players_.end(), [](const Player& p) { return p.loading != nullptr; });
  }

  void fade_out(int delay_ms, int fade_ms) override {
    if (!playing_ || !Mix_PlayingMusic()) return;
    // The mixer fades tunes only from now on: this one waits its turn on a
    // timer.
    farewell_fade_ms_ = fade_ms;
    SDL_AddTimer(static_cast<Uint32>(std::max(delay_ms, 1)), farewell_timer, nullptr);
  }

  void on_event(AudioEvent code) override {
    if (code == kTuneReady) {
      for (Player& p : players_) finish_loading(p);
    } else if (code == kSoundFinished) {
      // What a close left fading goes once it is silent; a tune asked for
      // meanwhile starts now.
      if (fading_ && !Mix_PlayingMusic()) {
        free_later(std::move(fading_));
        if (Mix_Music* next = std::exchange(music_after_fade_, nullptr)) start_music(next);
      }
    } else if (code == kFarewellFade) {
      if (playing_ && Mix_PlayingMusic()) Mix_FadeOutMusic(farewell_fade_ms_);
    }
  }

  void finish() override {
    if (finished_) return;
    finished_ = true;
    if (playing_ && Mix_PlayingMusic()) {
      Mix_FadeOutMusic(kMusicFadeMs);
      const Uint64 until = SDL_GetTicks64() + kMusicFadeMs + 200;
      while (Mix_PlayingMusic() && SDL_GetTicks64() < until) SDL_Delay(5);
    }
    Mix_HaltMusic();
    for (Player& p : players_) {
      if (p.loading) {
        // A tune still loading cannot be abandoned: its thread would find
        // the mixer gone.
        while (!p.loading->done) SDL_Delay(5);
        Mix_FreeMusic(p.loading->music);
      }
      p.music.reset();
    }
    fading_.reset();
    while (g_freeing > 0) SDL_Delay(5);
  }

 private:
  struct Player {
    std::string path;
    bool opened = false;
    MusicPtr music;
    // A tune being loaded on a worker thread, and whether it should start
    // as soon as it is there.
    struct Load {
      std::string path;
      Mix_Music* music = nullptr;
      std::atomic<bool> done{false};
    };
    std::shared_ptr<Load> loading;
    bool play_when_loaded = false;
  };

  void start_loading(Player& p) {
    auto load = std::make_shared<Player::Load>();
    load->path = p.path;
    // An SDL thread rather than a standard one, so that SDL frees what it
    // keeps per thread when the loader ends.
    auto* handoff = new std::shared_ptr<Player::Load>(load);
    SDL_Thread* thread = SDL_CreateThread(
        [](void* data) -> int {
          std::unique_ptr<std::shared_ptr<Player::Load>> mine(static_cast<std::shared_ptr<Player::Load>*>(data));
          Player::Load& l = **mine;
          l.music = Mix_LoadMUS_RW(open_game_file(l.path), 1);
          l.done = true;
          post_audio_event(kTuneReady);
          return 0;
        },
        "tramberla-tune", handoff);
    if (!thread) {
      delete handoff;
      return;
    }
    SDL_DetachThread(thread);
    p.loading = std::move(load);
  }

  // On the game's thread, once a loader has announced a loaded tune.
  void finish_loading(Player& p) {
    if (!p.loading || !p.loading->done) return;
    MusicPtr music(p.loading->music);
    p.loading.reset();
    const bool play = std::exchange(p.play_when_loaded, false);
    // Closed while it was loading: nobody wants it any more.
    if (!p.opened || !music) {
      free_later(std::move(music));
      return;
    }
    p.music = std::move(music);
    if (play) start_music(p.music.get());
  }

  void start_music(Mix_Music* music) {
    if (fading_) {
      music_after_fade_ = music;  // the mixer would wait for the fade on our thread
      return;
    }
    device_.wake();
    if (Mix_PlayMusic(music, 0) == 0) playing_ = music;
  }

  // Freeing a tune takes the mixer's lock: the device has to be awake.
  void free_later(MusicPtr music) {
    if (!music) return;
    device_.wake();
    free_music_later(std::move(music));
    device_.rest_when_quiet();
  }

  AudioDevice& device_;
  std::array<Player, kChannels> players_;
  Mix_Music* playing_ = nullptr;
  // A closed tune fading out, freed once it is silent; and the tune asked
  // to play meanwhile.
  MusicPtr fading_;
  Mix_Music* music_after_fade_ = nullptr;
  int farewell_fade_ms_ = 0;
  bool finished_ = false;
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
