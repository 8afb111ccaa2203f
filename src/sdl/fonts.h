// The two faces of the design, found through fontconfig: Times New Roman is
// drawn with Liberation Serif and Arial with Liberation Sans, which share
// their metrics. A character these lack (a player's name may be written in
// any script) is drawn in whatever font fontconfig finds for it.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "base/elements.h"
#include "sdl/sdl_handles.h"

namespace tramberla::sdl {

// Points at 96 dots per inch, rounded to a whole pixel size (at least 1).
int font_pixel_size(float points);

// The font file fontconfig picks for the face and style; empty if none.
std::string font_file(FontFace face, bool bold, bool italic);

// The font file closest to the face and style that has the character;
// empty if no font of the machine has it.
std::string fallback_font_file(FontFace face, bool bold, bool italic, char32_t character);

class FontCache {
 public:
  // Null when no font file can be opened (text is then not drawn).
  TTF_Font* get(FontFace face, bool bold, bool italic, int pixel_size);
  // A font of the same size and style that has the character, for one the
  // face lacks; null when there is none.
  TTF_Font* fallback(FontFace face, bool bold, bool italic, int pixel_size, char32_t character);

 private:
  TTF_Font* open(const std::string& file, int pixel_size);

  std::map<std::tuple<int, bool, bool>, std::string> files_;
  std::map<std::tuple<int, bool, bool, int>, FontPtr> fonts_;
  std::map<std::tuple<int, bool, bool, char32_t>, std::string> fallback_files_;
  std::map<std::pair<std::string, int>, FontPtr> fallback_fonts_;
};

}  // namespace tramberla::sdl
