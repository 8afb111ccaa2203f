// What long names cost the front end: the leaderboards drawn (every name
// cell painted afresh) and the name box painted, with names of 10, 10,000
// and 10,000,000 characters, on SDL's software renderer. The ten-character
// names are the reference: the cost may grow with what the cells show, not
// with the length of the names.
// usage: frontend_long_names [DATA_ROOT] [WIDTHxHEIGHT]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "frontend_scene.h"

namespace {

using Steady = std::chrono::steady_clock;

double ms_since(Steady::time_point t) { return std::chrono::duration<double, std::milli>(Steady::now() - t).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tramberla;
  PixelSize size{1920, 1080};
  if (argc > 2) std::sscanf(argv[2], "%dx%d", &size.width, &size.height);
  bench::start_sdl_without_display();
  bench::FrontendScene scene(argc > 1 ? argv[1] : "", size);
  Window& w = scene.window();
  sdl::FrameRenderer& frames = scene.frames();
  scene.advance_to(3000);
  deliver_click(w, w.ids.ImgClick[3]);  // "Classifiche"
  frames.draw(w);

  std::printf("%dx%d, software renderer, median of 5\n", size.width, size.height);
  std::printf("%-12s %22s %22s\n", "name length", "leaderboards (ms)", "name box (ms)");
  for (size_t length : {size_t{10}, size_t{10'000}, size_t{10'000'000}}) {
    std::vector<double> boards, box;
    for (int run = 0; run < 5; ++run) {
      // A new name in every cell each time, so that every cell is painted.
      std::string name(length, static_cast<char>('a' + run));
      for (int row = 1; row <= 10; ++row) {
        w.set_caption(w.ids.lblNomeCosto[row], name);
        w.set_caption(w.ids.lblNomeTempo[row], name);
      }
      auto t = Steady::now();
      frames.draw(w);
      boards.push_back(ms_since(t));
      w.set_caption(w.ids.TxtGiocatore, name);
      t = Steady::now();
      frames.draw(w);
      box.push_back(ms_since(t));
    }
    std::printf("%-12zu %22.2f %22.2f\n", length, median(boards), median(box));
  }
  return 0;
}
