// The two faces of the design, found through fontconfig: Times New Roman is
// drawn with Liberation Serif and Arial with Liberation Sans, which share
// their metrics.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "sdl/sdl_handles.h"
#include "shell/elements.h"

namespace tramberla::sdl {

// Points at 96 dots per inch, rounded to a whole pixel size (at least 1).
int font_pixel_size(float points);

// The font file fontconfig picks for the face and style; empty if none.
std::string font_file(FontFace face, bool bold, bool italic);

class FontCache {
 public:
  // Null when no font file can be opened (text is then not drawn).
  TTF_Font* get(FontFace face, bool bold, bool italic, int pixel_size);

 private:
  std::map<std::tuple<int, bool, bool>, std::string> files_;
  std::map<std::tuple<int, bool, bool, int>, FontPtr> fonts_;
};

}  // namespace tramberla::sdl
