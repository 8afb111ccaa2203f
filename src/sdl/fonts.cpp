#include "sdl/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

namespace tramberla::sdl {

int font_pixel_size(float points) {
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(points) * 96.0 / 72.0)));
}

std::string font_file(FontFace face, bool bold, bool italic) {
  const char* family = face == FontFace::Arial ? "Liberation Sans" : "Liberation Serif";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      file = reinterpret_cast<const char*>(path);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

TTF_Font* FontCache::get(FontFace face, bool bold, bool italic, int pixel_size) {
  const auto key = std::make_tuple(static_cast<int>(face), bold, italic, pixel_size);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const auto file_key = std::make_tuple(static_cast<int>(face), bold, italic);
  auto file = files_.find(file_key);
  if (file == files_.end()) file = files_.emplace(file_key, font_file(face, bold, italic)).first;
  // At 72 DPI a point is a pixel, so the pixel size goes in as it is.
  FontPtr font(file->second.empty() ? nullptr : TTF_OpenFontDPI(file->second.c_str(), pixel_size, 72, 72));
  if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

}  // namespace tramberla::sdl
