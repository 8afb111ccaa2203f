// The font files in the browser: the Liberation fonts travel in the page's
// data, in one folder, and no font of the player's machine can be reached.
#include "sdl/text/fonts.h"

namespace tramberla::sdl {
namespace {

// Where the page's build puts them (scripts/web).
const std::vector<std::string>& font_folders() {
  static const std::vector<std::string> folders = {"/fonts/"};
  return folders;
}

}  // namespace

// Nothing to get ready: the files are in memory with the page's data.
void start_font_lookup() {}

std::string font_file(FontFace face, bool bold, bool italic) {
  return font_file_in(font_folders(), face, bold, italic);
}

// The other styles and the other face have the character as often as not
// (a name in Greek or Cyrillic written in a face that lacks one of its
// accents); a script that the Liberation fonts lack stays undrawn.
std::string fallback_font_file(FontFace face, bool bold, bool italic, char32_t character) {
  std::vector<std::string> files;
  for (const FontFace f : {face, face == FontFace::Arial ? FontFace::TimesNewRoman : FontFace::Arial}) {
    for (const bool b : {bold, !bold}) {
      for (const bool i : {italic, !italic}) {
        const std::string file = font_file(f, b, i);
        if (!file.empty()) files.push_back(file);
      }
    }
  }
  return first_font_with(files, character);
}

}  // namespace tramberla::sdl
