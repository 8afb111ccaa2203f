// The game's window started on virtual time and drawn by the front end into
// a surface with SDL's software renderer, without a display: what the
// front-end benchmarks measure.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

#include "game/game.h"
#include "platform/headless.h"
#include "sdl/drawing/renderer.h"
#include "sdl/pictures/sdl_pictures.h"
#include "sdl/system/sdl_handles.h"
#include "sdl/text/fonts.h"
#include "window/window.h"

namespace tramberla::bench {

// SDL, SDL_image and SDL_ttf, with no display needed.
inline void start_sdl_without_display() {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_Init(SDL_INIT_VIDEO);
  IMG_Init(IMG_INIT_JPG);
  TTF_Init();
}

class FrontendScene {
 public:
  // `root` holds Tramberla/.
  FrontendScene(const std::string& root, PixelSize size)
      : screen_(size),
        surface_(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_.get())),
        frames_(renderer_.get(), pictures_, fonts_),
        window_(Platform{&clock_, &player_, &pictures_, &files_, &screen_, {root}}) {
    Form_Load(window_);
  }

  Window& window() { return window_; }
  sdl::FrameRenderer& frames() { return frames_; }
  // Runs the game's timers up to `ms` after the window was created.
  void advance_to(long long ms) {
    deliver_due_timers(
        window_, ms, [](void* c, long long now) { static_cast<VirtualClock*>(c)->set_now(now); }, &clock_);
  }

 private:
  VirtualClock clock_{1, {12, 0, 0}};
  RecordingPlayer player_;
  sdl::SdlPictures pictures_;
  NativeFiles files_;
  FixedScreen screen_;
  sdl::SurfacePtr surface_;
  sdl::RendererPtr renderer_;
  sdl::FontCache fonts_;
  sdl::FrameRenderer frames_;
  Window window_;
};

}  // namespace tramberla::bench
