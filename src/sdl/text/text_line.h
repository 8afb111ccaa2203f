// One line of text in a face, measured and drawn. Characters the face lacks
// are drawn in a font that has them, so that a name in any script shows as
// it was typed rather than as empty boxes.
#pragma once

#include <string>
#include <vector>

#include "sdl/text/fonts.h"

namespace tramberla::sdl {

class TextLine {
 public:
  TextLine(std::string utf8, FontCache& fonts, FontFace face, bool bold, bool italic, int pixel_size);

  // False when not even the face's own font could be opened.
  bool drawable() const { return font_ != nullptr; }
  const std::string& text() const { return text_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Pixels from the line's left edge to the character at the byte offset.
  int x_of(size_t offset) const;
  // The character boundary nearest to x.
  size_t offset_at(int x) const;
  // How many fonts draw the line (1 when the face has every character).
  size_t fonts_used() const;
  // Blended onto the target with the line's top at y.
  void draw(SDL_Surface* target, int x, int y, SDL_Color color) const;

 private:
  struct Run {
    size_t begin, end;  // bytes of the text
    TTF_Font* font;
    int x, width;
  };
  int width_of(const Run& run, size_t end) const;
  std::vector<size_t> boundaries(const Run& run) const;

  std::string text_;
  TTF_Font* font_;
  std::vector<Run> runs_;
  int width_ = 0, height_ = 0, ascent_ = 0;
};

}  // namespace tramberla::sdl
