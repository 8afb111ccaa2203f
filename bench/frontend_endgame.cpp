// How late the front end shows what a timer tick or a click changed: every
// removal of a card (the last one ends the game and brings the start screen
// back) and every card turned, from the handler to the finished frame, on
// SDL's software renderer at 1920x1080 and 3840x2160. Games are played one
// after another by the same renderer, as in the real window.
//
// The reference row draws each measured frame with nothing kept from earlier
// frames (every picture decoded and stretched again), which is what a cache
// that forgets whatever a frame did not draw meets at the end of a game.
//
// usage: frontend_endgame DATA_ROOT [GAMES]   (DATA_ROOT holds Tramberla/)
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/headless.h"
#include "sdl/drawing/renderer.h"
#include "sdl/pictures/sdl_pictures.h"
#include "sdl/text/fonts.h"
#include "window/window.h"

namespace {

using namespace tramberla;
using Steady = std::chrono::steady_clock;

double ms_since(Steady::time_point t) { return std::chrono::duration<double, std::milli>(Steady::now() - t).count(); }

struct Samples {
  std::vector<double> turn, removal, last_removal;
  // Of the last removal, the frame alone (the rest is the game's own
  // handler: the ranking and the leaderboard written to disk).
  std::vector<double> last_frame;
};

// One window and one renderer for a run of games, on virtual time.
class Rig {
 public:
  Rig(const std::string& root, PixelSize size, bool cold) : screen_(size), cold_(cold) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    fresh_renderer();
    window_ = std::make_unique<Window>(Platform{&clock_, &player_, pictures_.get(), &files_, &screen_, {root}});
    Form_Load(*window_);
    draw();
    advance_until(3000);
  }
  ~Rig() {
    frames_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  void play_one_game(Samples& out) {
    Window& w = *window_;
    deliver_click(w, w.ids.TxtGiocatore);
    deliver_key(w, 13, 0);
    draw();
    advance_until(now_ + 5400 + 100);
    std::map<int, std::vector<int>> slots;
    for (int s = 1; s <= 18; ++s) slots[w.state.lblCarta[s].value].push_back(s);
    int triples = 0;
    for (const auto& [card, where] : slots) {
      for (int s : where) {
        advance_until(now_ + 200);
        out.turn.push_back(timed([&] { deliver_click(w, w.ids.ImgCarta[s]); }));
      }
      const int64_t third_click = now_;
      ++triples;
      for (int64_t after : {1250, 1750, 2250}) {
        advance_until(third_click + after - 1);
        const double ms = timed([&] { advance_to(third_click + after); });
        const bool last = triples == 6 && after == 2250;
        (last ? out.last_removal : out.removal).push_back(ms);
        if (last) out.last_frame.push_back(last_frame_ms_);
      }
    }
    advance_until(now_ + 500);
  }

 private:
  // The handler and the frame after it, as the event loop runs them.
  template <typename F>
  double timed(F&& handler) {
    if (cold_) fresh_renderer();
    const auto t = Steady::now();
    handler();
    const auto drawn = Steady::now();
    draw();
    last_frame_ms_ = ms_since(drawn);
    return ms_since(t);
  }

  void fresh_renderer() {
    frames_.reset();
    pictures_ = std::make_unique<sdl::SdlPictures>();
    frames_ = std::make_unique<sdl::FrameRenderer>(renderer_, *pictures_, fonts_);
    if (window_) window_->platform.pictures = pictures_.get();
  }

  void draw() {
    frames_->draw(*window_);
    SDL_RenderPresent(renderer_);
  }

  void advance_to(int64_t ms) {
    now_ = ms;
    deliver_due_timers(
        *window_, ms, [](void* c, long long t) { static_cast<VirtualClock*>(c)->set_now(t); }, &clock_);
  }

  // Every tick on its own, each followed by its frame when it changed
  // something.
  void advance_until(int64_t ms) {
    for (auto d = window_->timers.next_deadline(); d && *d <= ms; d = window_->timers.next_deadline()) {
      const uint64_t before = window_->elements.revision();
      advance_to(*d);
      if (window_->elements.revision() != before) draw();
    }
    advance_to(ms);
  }

  VirtualClock clock_{1, {12, 0, 0}};
  RecordingPlayer player_;
  NativeFiles files_;
  FixedScreen screen_;
  sdl::FontCache fonts_;
  std::unique_ptr<sdl::SdlPictures> pictures_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl::FrameRenderer> frames_;
  std::unique_ptr<Window> window_;
  bool cold_;
  int64_t now_ = 0;
  double last_frame_ms_ = 0;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double worst(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATA_ROOT [GAMES]\n", argv[0]);
    return 2;
  }
  const std::string root = std::string(argv[1]) + "/";
  const int games = argc > 2 ? std::atoi(argv[2]) : 6;
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_Init(SDL_INIT_VIDEO);
  IMG_Init(IMG_INIT_JPG);
  TTF_Init();
  std::printf("%-22s %-10s %12s %12s %12s %12s %12s %12s\n", "software renderer", "", "turn median", "turn max",
              "removal max", "last median", "last max", "its frame");
  for (PixelSize size : {PixelSize{1920, 1080}, PixelSize{3840, 2160}}) {
    for (bool cold : {true, false}) {
      Samples s;
      Rig rig(root, size, cold);
      for (int g = 0; g < games; ++g) rig.play_one_game(s);
      const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
      std::printf("%-22s %-10s %9.1f ms %9.1f ms %9.1f ms %9.1f ms %9.1f ms %9.1f ms\n", name.c_str(),
                  cold ? "reference" : "this build", median(s.turn), worst(s.turn), worst(s.removal),
                  median(s.last_removal), worst(s.last_removal), worst(s.last_frame));
    }
  }
  std::printf(
      "(ms from the tick or click to the finished frame; \"last\" is the removal that ends the game, \"its frame\"\n"
      " the worst time of drawing alone after it; %d games each; a frame at 60 Hz is 16.7 ms)\n",
      games);
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
