// Draws the window's element table onto an SDL renderer.
#pragma once

#include "sdl/fonts.h"
#include "sdl/sdl_pictures.h"
#include "sdl/texture_cache.h"
#include "window/window.h"

namespace tramberla::sdl {

class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, SdlPictures& pictures, FontCache& fonts);

  // One whole frame, not yet presented.
  void draw(const Window& w);
  // One element again, over the frame already drawn; its rectangle.
  SDL_Rect redraw(const Window& w, int id);

  TextureCache& cache() { return cache_; }
  FontCache& fonts() { return fonts_; }

 private:
  void draw_element(const Window& w, int id, const SDL_Rect& r);
  void draw_picture(const Element& e, const SDL_Rect& r);

  SDL_Renderer* renderer_;
  SdlPictures& pictures_;
  FontCache& fonts_;
  TextureCache cache_;
};

}  // namespace tramberla::sdl
