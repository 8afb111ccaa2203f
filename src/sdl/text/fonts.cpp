/*
 * Turns point sizes into pixel sizes, finds font files on disk by name or by which character they
 * hold, and keeps opened SDL_ttf fonts in FontCache. The cache has four maps: the file for each
 * face and style, the font opened for each face, style and size, the fallback file for each face,
 * style and character, and the fallback font opened for each file and size. Lookups and failures
 * are both stored, so a missing file is searched for and opened only once. get_once opens a font
 * that the cache does not keep.
 */
#include "sdl/text/fonts.h"

#include <algorithm>
#include <cmath>

#include "sdl/system/game_file.h"

namespace tramberla::sdl {

int font_pixel_size(float points) {
  // 12 points gives 12 * 96 / 72 = 16 pixels; 0.3 points rounds to 0 and is raised to 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(points) * 96.0 / 72.0)));
}

namespace {

// True only when the file opened; it is closed again at once.
bool readable(const std::string& file) {
  SDL_RWops* rw = open_game_file(file);
  if (rw) SDL_RWclose(rw);
  return rw != nullptr;
}

}  // namespace

std::string font_file_in(const std::vector<std::string>& folders, FontFace face, bool bold, bool italic) {
  // Bold adds 1 and italic 2, so bold italic is 3, the order of all three tables below.
  const int style = (bold ? 1 : 0) + (italic ? 2 : 0);
  static constexpr const char* kTimes[] = {"times.ttf", "timesbd.ttf", "timesi.ttf", "timesbi.ttf"};
  static constexpr const char* kArial[] = {"arial.ttf", "arialbd.ttf", "ariali.ttf", "arialbi.ttf"};
  static constexpr const char* kStyles[] = {"Regular", "Bold", "Italic", "BoldItalic"};
  // Every face but Arial takes the serif names.
  const bool serif = face != FontFace::Arial;
  const std::string own = (serif ? kTimes : kArial)[style];
  const std::string twin = std::string(serif ? "LiberationSerif-" : "LiberationSans-") + kStyles[style] + ".ttf";
  // Folder order outranks name order: a Liberation twin in an earlier folder wins over the
  // system's own name in a later one.
  for (const std::string& folder : folders) {
    for (const std::string& name : {own, twin}) {
      if (readable(folder + name)) return folder + name;
    }
  }
  return {};
}

std::string first_font_with(const std::vector<std::string>& files, char32_t character) {
  for (const std::string& file : files) {
    // The size 12 only lets the font open for the glyph test; a file that does not open goes on to
    // the next.
    FontPtr font(TTF_OpenFontRW(open_game_file(file), 1, 12));
    if (font && TTF_GlyphIsProvided32(font.get(), character)) return file;
  }
  return {};
}

TTF_Font* FontCache::open(const std::string& file, int pixel_size) {
  // At 72 DPI a point is a pixel, so the pixel size goes in as it is.
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFontDPIRW(open_game_file(file), 1, pixel_size, 72, 72);
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return font;
}

const std::string& FontCache::file_of(FontFace face, bool bold, bool italic) {
  const auto file_key = std::make_tuple(static_cast<int>(face), bold, italic);
  auto file = files_.find(file_key);
  // An empty result is stored too, so a face with no file is not searched for again.
  if (file == files_.end()) file = files_.emplace(file_key, font_file(face, bold, italic)).first;
  return file->second;
}

TTF_Font* FontCache::get(FontFace face, bool bold, bool italic, int pixel_size) {
  const auto key = std::make_tuple(static_cast<int>(face), bold, italic, pixel_size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  // A null font from a failed open is kept as well, and later calls return that null without
  // retrying.
  return fonts_.emplace(key, FontPtr(open(file_of(face, bold, italic), pixel_size))).first->second.get();
}

FontPtr FontCache::get_once(FontFace face, bool bold, bool italic, int pixel_size) {
  const auto key = std::make_tuple(static_cast<int>(face), bold, italic, pixel_size);
  // Null here tells the caller to use get(), which already holds that size.
  if (fonts_.count(key)) return nullptr;
  return FontPtr(open(file_of(face, bold, italic), pixel_size));
}

TTF_Font* FontCache::fallback(FontFace face, bool bold, bool italic, int pixel_size, char32_t character) {
  const auto file_key = std::make_tuple(static_cast<int>(face), bold, italic, character);
  auto file = fallback_files_.find(file_key);
  if (file == fallback_files_.end()) {
    file = fallback_files_.emplace(file_key, fallback_font_file(face, bold, italic, character)).first;
  }
  if (file->second.empty()) return nullptr;
  // Many characters share one fallback font: it is opened once per size.
  const auto font_key = std::make_pair(file->second, pixel_size);
  if (auto it = fallback_fonts_.find(font_key); it != fallback_fonts_.end()) return it->second.get();
  return fallback_fonts_.emplace(font_key, FontPtr(open(file->second, pixel_size))).first->second.get();
}

}  // namespace tramberla::sdl
