// A started game drawn by the front end on SDL's software renderer, over a
// small data tree of real JPEG files, without a display.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/headless.h"
#include "sdl/drawing/renderer.h"
#include "sdl/pictures/sdl_pictures.h"
#include "sdl/text/fonts.h"
#include "test_folder.h"
#include "window/window.h"

namespace tramberla::sdl::test {

// Solid colours of the pictures in the tree, far from every design colour.
inline constexpr Rgb kRedBackColor{200, 30, 40};
inline constexpr Rgb kBlueBackColor{30, 40, 200};
inline constexpr Rgb kArticleColor{60, 160, 60};

// The colour of one pixel of a 32-bit surface.
Rgb pixel_of(SDL_Surface* s, int x, int y);

// Writes a solid-colour JPEG with SDL_image.
void write_jpeg(const std::filesystem::path& path, Rgb color, int width = 75, int height = 118);

class DataTree {
 public:
  DataTree();
  ~DataTree();
  std::string root() const { return utf8(root_) + "/"; }
  std::filesystem::path path(const std::string& relative) const { return root_ / relative; }

 private:
  std::filesystem::path root_;
};

class Scene {
 public:
  explicit Scene(PixelSize screen);
  ~Scene();

  Window& window() { return *window_; }
  // Runs the game's timers up to `ms` after the window was created.
  void advance_to(long long ms);
  // Draws a frame and returns the colour at the pixel.
  void draw();
  Rgb pixel(int x, int y) const;
  FrameRenderer& frames() { return *frames_; }
  SdlPictures& pictures() { return pictures_; }

 private:
  DataTree tree_;
  VirtualClock clock_{1, {12, 0, 0}};
  RecordingPlayer player_;
  SdlPictures pictures_;
  NativeFiles files_;
  FixedScreen screen_;
  FontCache fonts_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FrameRenderer> frames_;
  std::unique_ptr<Window> window_;
};

// Per channel within `tolerance` (JPEG and font smoothing).
bool near(Rgb a, Rgb b, int tolerance = 12);

}  // namespace tramberla::sdl::test
