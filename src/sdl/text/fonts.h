// The two faces of the design, Times New Roman and Arial. On Linux
// fontconfig finds them as Liberation Serif and Liberation Sans, which share
// their metrics; on Windows they are the system's own, or those same
// Liberation fonts from the folder "fonts" beside the program. A character
// these lack (a player's name may be written in any script) is drawn in
// another font of the machine that has it. Each system finds the files its
// own way (fonts_fontconfig.cpp, fonts_windows.cpp).
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "base/elements.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {

// Points at 96 dots per inch, rounded to a whole pixel size (at least 1).
int font_pixel_size(float points);

// Starts getting the machine's fonts ready on a thread of their own (on
// Linux fontconfig reads its configuration and font caches, tens of
// milliseconds), so that the first caption need not wait for it while the
// window opens. The lookups below wait for it when it was started.
void start_font_lookup();

// The font file of the face and style on this machine; empty if none.
std::string font_file(FontFace face, bool bold, bool italic);

// The font file closest to the face and style that has the character;
// empty if no font of the machine has it.
std::string fallback_font_file(FontFace face, bool bold, bool italic, char32_t character);

// Where no fontconfig chooses: the face's file in the first of `folders`
// (UTF-8, each ending in a separator) that has one, Windows' own file
// (timesbd.ttf) before its Liberation twin (LiberationSerif-Bold.ttf);
// empty if none has either.
std::string font_file_in(const std::vector<std::string>& folders, FontFace face, bool bold, bool italic);

// The first of `files` that opens as a font and has the character; empty
// if none. Needs SDL_ttf started.
std::string first_font_with(const std::vector<std::string>& files, char32_t character);

class FontCache {
 public:
  // Null when no font file can be opened (text is then not drawn).
  TTF_Font* get(FontFace face, bool bold, bool italic, int pixel_size);
  // A font for one use, not kept (each size keeps its glyphs, a few hundred
  // kilobytes): null when the cache holds that size, which get() gives, or
  // when no font file can be opened.
  FontPtr get_once(FontFace face, bool bold, bool italic, int pixel_size);
  // A font of the same size and style that has the character, for one the
  // face lacks; null when there is none.
  TTF_Font* fallback(FontFace face, bool bold, bool italic, int pixel_size, char32_t character);

 private:
  TTF_Font* open(const std::string& file, int pixel_size);
  const std::string& file_of(FontFace face, bool bold, bool italic);

  std::map<std::tuple<int, bool, bool>, std::string> files_;
  std::map<std::tuple<int, bool, bool, int>, FontPtr> fonts_;
  std::map<std::tuple<int, bool, bool, char32_t>, std::string> fallback_files_;
  std::map<std::pair<std::string, int>, FontPtr> fallback_fonts_;
};

}  // namespace tramberla::sdl
