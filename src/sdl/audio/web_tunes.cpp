// The tunes in the browser: rendered to Ogg Vorbis when the page is built
// (a browser has no General MIDI synthesiser to play the MIDI files with,
// and a soundfont would be tens of megabytes to download), fetched from the
// page's folder one at a time when the playlist reaches them, and played
// through the mixer's music stream. A tune that cannot be fetched or
// decoded is silent, as a missing tune is on the desktop.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "base/platform.h"
#include "sdl/audio/tunes.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {
namespace {

constexpr int kMusicFadeMs = 80;

void music_finished() { post_audio_event(kSoundFinished); }

Uint32 farewell_timer(Uint32, void*) {
  post_audio_event(kFarewellFade);
  return 0;
}

// "…/Musiche/07.mid" is fetched as "tunes/07.ogg", beside the page.
std::string tune_name(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name + ".ogg";
}

class WebTunes;

// One fetch in flight; the browser calls back with it.
struct Fetch {
  WebTunes* tunes;
  int channel;
  unsigned serial;
  std::string name;
};

class WebTunes final : public Tunes {
 public:
  explicit WebTunes(AudioDevice& device) : device_(device) {}
  ~WebTunes() override { finish(); }

  TuneSynth describe() const override { return {.available = true, .soundfont = {}}; }

  void hook_into_mixer() override { Mix_HookMusicFinished(music_finished); }

  void open(int channel, const std::string& path) override {
    Player& p = players_[static_cast<size_t>(channel)];
    if (p.opened) return;
    p.opened = true;
    if (p.music || p.fetching) return;
    p.fetching = true;
    auto* fetch = new Fetch{this, channel, ++p.serial, tune_name(path)};
    const std::string url = "tunes/" + fetch->name;
    emscripten_async_wget2_data(url.c_str(), "GET", "", fetch, 1, fetched, failed, nullptr);
  }

  void play(int channel) override {
    Player& p = players_[static_cast<size_t>(channel)];
    if (!p.opened) return;
    if (p.music) {
      start_music(p.music.get());
    } else if (p.fetching) {
      p.play_when_ready = true;
    }
  }

  void close(int channel) override {
    Player& p = players_[static_cast<size_t>(channel)];
    p.opened = false;
    p.play_when_ready = false;
    // A fetch still on its way is let go when it comes.
    if (p.fetching) {
      p.fetching = false;
      ++p.serial;
    }
    if (!p.music) return;
    if (playing_ == p.music.get()) {
      playing_ = nullptr;
      if (Mix_PlayingMusic() && !fading_ && Mix_FadeOutMusic(kMusicFadeMs)) {
        fading_ = std::move(p.music);
        fading_bytes_ = std::move(p.bytes);
        return;
      }
      Mix_HaltMusic();
    }
    p.music.reset();
    p.bytes.reset();
  }

  bool sounding() const override { return Mix_PlayingMusic() != 0; }

  bool busy() const override { return false; }

  void fade_out(int delay_ms, int fade_ms) override {
    if (!playing_ || !Mix_PlayingMusic()) return;
    farewell_fade_ms_ = fade_ms;
    SDL_AddTimer(static_cast<Uint32>(std::max(delay_ms, 1)), farewell_timer, nullptr);
  }

  void on_event(AudioEvent code) override {
    if (code == kSoundFinished) {
      if (fading_ && !Mix_PlayingMusic()) {
        fading_.reset();
        fading_bytes_.reset();
        if (Mix_Music* next = std::exchange(music_after_fade_, nullptr)) start_music(next);
      }
    } else if (code == kFarewellFade) {
      if (playing_ && Mix_PlayingMusic()) Mix_FadeOutMusic(farewell_fade_ms_);
    }
  }

  void finish() override {
    finished_ = true;
    Mix_HaltMusic();
    playing_ = nullptr;
    music_after_fade_ = nullptr;
    for (Player& p : players_) {
      p.music.reset();
      p.bytes.reset();
      ++p.serial;
    }
    fading_.reset();
    fading_bytes_.reset();
  }

 private:
  struct Player {
    bool opened = false;
    bool fetching = false;
    bool play_when_ready = false;
    unsigned serial = 0;  // a fetch of an earlier opening is no answer
    // The file stays in memory as long as the mixer reads it.
    std::unique_ptr<std::string> bytes;
    MusicPtr music;
  };

  static void fetched(unsigned, void* arg, void* data, unsigned size) {
    std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(arg));
    fetch->tunes->arrived(*fetch, std::string(static_cast<const char*>(data), size));
  }
  static void failed(unsigned, void* arg, int, const char*) {
    std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(arg));
    fetch->tunes->arrived(*fetch, {});
  }

  void arrived(const Fetch& fetch, std::string bytes) {
    if (finished_) return;
    Player& p = players_[static_cast<size_t>(fetch.channel)];
    if (fetch.serial != p.serial || !p.fetching) return;
    p.fetching = false;
    const bool play = std::exchange(p.play_when_ready, false);
    if (bytes.empty() || !p.opened) return;
    // The page and its tests follow which tunes came.
    EM_ASM(
        {
          if (Module.tramberlaTuneFetched) Module.tramberlaTuneFetched(UTF8ToString($0));
        },
        fetch.name.c_str());
    p.bytes = std::make_unique<std::string>(std::move(bytes));
    p.music.reset(Mix_LoadMUS_RW(SDL_RWFromConstMem(p.bytes->data(), static_cast<int>(p.bytes->size())), 1));
    if (!p.music) {
      p.bytes.reset();
      return;
    }
    if (play) start_music(p.music.get());
  }

  void start_music(Mix_Music* music) {
    if (fading_) {
      music_after_fade_ = music;
      return;
    }
    device_.wake();
    if (Mix_PlayMusic(music, 0) == 0) playing_ = music;
  }

  AudioDevice& device_;
  std::array<Player, kChannels> players_;
  Mix_Music* playing_ = nullptr;
  MusicPtr fading_;
  std::unique_ptr<std::string> fading_bytes_;
  Mix_Music* music_after_fade_ = nullptr;
  int farewell_fade_ms_ = 0;
  bool finished_ = false;
};

}  // namespace

std::unique_ptr<Tunes> make_tunes(AudioDevice& device, int) {
  Mix_Init(MIX_INIT_OGG);
  return std::make_unique<WebTunes>(device);
}

}  // namespace tramberla::sdl
