// The game's one SDL window: borderless, without a title, covering the whole
// display it starts on.
#pragma once

#include "base/platform.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {

// The display under the mouse pointer (where the player launched the game),
// else the first one.
int starting_display();

class DisplayScreen : public Screen {
 public:
  explicit DisplayScreen(int display);
  PixelSize size_px() const override { return size_; }
  int display() const { return display_; }

 private:
  int display_;
  PixelSize size_{};
};

struct GameWindow {
  WindowPtr window;
  RendererPtr renderer;
};

// Created hidden; SDL's error text in `error` when it fails.
GameWindow create_game_window(const DisplayScreen& screen, std::string& error);

}  // namespace tramberla::sdl
