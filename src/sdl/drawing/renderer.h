// Draws the window's element table onto an SDL renderer.
#pragma once

#include "sdl/drawing/texture_cache.h"
#include "sdl/pictures/sdl_pictures.h"
#include "sdl/text/fonts.h"
#include "sdl/text/ink_mask.h"
#include "window/window.h"

namespace tramberla::sdl {

class FrameRenderer {
 public:
  FrameRenderer(SDL_Renderer* renderer, SdlPictures& pictures, FontCache& fonts);

  // One whole frame, not yet presented.
  void draw(const Window& w);
  // One element again, over the frame already drawn; its rectangle.
  SDL_Rect redraw(const Window& w, int id);
  // Has the pictures of the elements shown now made on a worker thread:
  // the next frame's at once, those it leaves covered once the first frame
  // is on the screen.
  void prepare(const Window& w);
  void first_frame_shown() { pictures_.background_may_start(); }

  // The renderer lost its textures: everything is painted again.
  void forget_textures() {
    cache_.clear();
    ink_.reset();
  }

  TextureCache& cache() { return cache_; }
  FontCache& fonts() { return fonts_; }

 private:
  void draw_element(const Window& w, int id, const SDL_Rect& r);
  void draw_picture(const Element& e, const SDL_Rect& r);
  void draw_frame(const Element& e, const SDL_Rect& r);
  PictureWanted picture_wanted(const Element& e, const SDL_Rect& r) const;
  SDL_Rect screen_rect() const;

  SDL_Renderer* renderer_;
  SdlPictures& pictures_;
  FontCache& fonts_;
  TextureCache cache_;
  InkBrush ink_;
  Uint32 screen_format_;
};

}  // namespace tramberla::sdl
