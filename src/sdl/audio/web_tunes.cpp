// The tunes in the browser: rendered to Ogg Vorbis when the page is built
// (a browser has no General MIDI synthesiser to play the MIDI files with,
// and a soundfont would be tens of megabytes to download), fetched from the
// page's folder one at a time when the playlist reaches them, and played
// through the mixer's music stream. A tune that cannot be fetched or
// decoded is silent, as a missing tune is on the desktop.
#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "base/platform.h"
#include "sdl/audio/music_stream_tunes.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {
namespace {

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

class WebTunes final : public MusicStreamTunes {
 public:
  explicit WebTunes(AudioDevice& device) : MusicStreamTunes(device) {}
  // The tune stops at once, without waiting for a fade: the browser plays
  // only when the page's loop yields, so the fade would never end.
  ~WebTunes() override { finish(); }

  // The browser answers a fetch on the game's own thread, which may hold the
  // resting device's lock: nothing here needs the device awake.
  bool busy() const override { return false; }

 private:
  bool make_ready(int channel, const std::string& path) override {
    auto* fetch = new Fetch{this, channel, ++serials_[static_cast<size_t>(channel)], tune_name(path)};
    const std::string url = "tunes/" + fetch->name;
    emscripten_async_wget2_data(url.c_str(), "GET", "", fetch, 1, fetched, failed, nullptr);
    return true;
  }

  // A fetch still on its way is let go when it comes.
  bool disown(int channel) override {
    ++serials_[static_cast<size_t>(channel)];
    return true;
  }

  static void fetched(unsigned, void* arg, void* data, unsigned size) {
    std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(arg));
    fetch->tunes->arrived(*fetch, std::string(static_cast<const char*>(data), size));
  }
  static void failed(unsigned, void* arg, int, const char*) {
    std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(arg));
    fetch->tunes->arrived(*fetch, {});
  }

  void arrived(const Fetch& fetch, std::string bytes) {
    if (finished() || fetch.serial != serials_[static_cast<size_t>(fetch.channel)]) return;
    StreamTune tune;
    if (!bytes.empty() && opened(fetch.channel)) {
      // The page and its tests follow which tunes came.
      EM_ASM(
          {
            if (Module.tramberlaTuneFetched) Module.tramberlaTuneFetched(UTF8ToString($0));
          },
          fetch.name.c_str());
      tune.bytes = std::make_unique<std::string>(std::move(bytes));
      tune.music.reset(Mix_LoadMUS_RW(SDL_RWFromConstMem(tune.bytes->data(), static_cast<int>(tune.bytes->size())), 1));
    }
    ready(fetch.channel, std::move(tune));
  }

  // A fetch of an earlier opening is no answer.
  std::array<unsigned, kChannels> serials_{};
};

}  // namespace

std::unique_ptr<Tunes> make_tunes(AudioDevice& device, int) {
  Mix_Init(MIX_INIT_OGG);
  return std::make_unique<WebTunes>(device);
}

}  // namespace tramberla::sdl
