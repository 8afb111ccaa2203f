// How long the front end takes to draw one whole frame of the start screen
// and of a dealt table at 1920x1080 with SDL's software renderer: the first
// frame (everything painted) and then frames from the texture cache.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frontend_scene.h"

namespace {

using Steady = std::chrono::steady_clock;

double ms_since(Steady::time_point t) { return std::chrono::duration<double, std::milli>(Steady::now() - t).count(); }

}  // namespace

int main(int argc, char** argv) {
  using namespace tramberla;
  bench::start_sdl_without_display();
  bench::FrontendScene scene(argc > 1 ? argv[1] : "", {1920, 1080});
  Window& w = scene.window();
  sdl::FrameRenderer& frames = scene.frames();
  auto measure = [&](const char* what) {
    auto t = Steady::now();
    frames.draw(w);
    const double first = ms_since(t);
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
      t = Steady::now();
      frames.draw(w);
      times.push_back(ms_since(t));
    }
    std::sort(times.begin(), times.end());
    std::printf("%s: first frame %.2f ms, full redraw median %.2f ms (max %.2f ms)\n", what, first, times[25],
                times.back());
  };
  scene.advance_to(3000);
  measure("start screen 1920x1080");
  deliver_click(w, w.ids.TxtGiocatore);
  deliver_key(w, 13, 0);
  scene.advance_to(9000);
  measure("dealt table 1920x1080");
  return 0;
}
