/*
 * Finds font files through fontconfig and opens them with SDL_ttf, caching both. For a style it
 * finds the file once and then opens it once per pixel size. For a character the face lacks, it
 * keeps the file per character and opens each distinct file once per size. Sizes in points become
 * pixels at 96 DPI before they reach the cache.
 */
#include "sdl/fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>

namespace tramberla::sdl {

int font_pixel_size(float points) {
  // 12 points give 12 * 96 / 72 = 16 pixels; tiny or zero sizes still give 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(points) * 96.0 / 72.0)));
}

namespace {

FcPattern* styled_pattern(FontFace face, bool bold, bool italic) {
  // Any face other than Arial maps to the serif family.
  const char* family = face == FontFace::Arial ? "Liberation Sans" : "Liberation Serif";
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  return pattern;
}

std::string file_of(FcPattern* font) {
  FcChar8* path = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path) return reinterpret_cast<const char*>(path);
  return {};
}

}  // namespace

std::string font_file(FontFace face, bool bold, bool italic) {
  FcPattern* pattern = styled_pattern(face, bold, italic);
  // Config and default substitution must fill the pattern before FcFontMatch, or matching works on
  // an incomplete pattern.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::string file;
  if (match) {
    file = file_of(match);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return file;
}

std::string fallback_font_file(FontFace face, bool bold, bool italic, char32_t character) {
  FcPattern* pattern = styled_pattern(face, bold, italic);
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, character);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  // The fonts in order of closeness to the face: the first that really
  // holds the character (the charset only weighs in the order) wins.
  FcResult result = FcResultNoMatch;
  FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  std::string file;
  for (int i = 0; sorted && i < sorted->nfont && file.empty(); ++i) {
    FcCharSet* has = nullptr;
    FcBool scalable = FcFalse;
    FcPatternGetBool(sorted->fonts[i], FC_SCALABLE, 0, &scalable);
    if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
        FcCharSetHasChar(has, character) && scalable) {
      file = file_of(sorted->fonts[i]);
    }
  }
  if (sorted) FcFontSetDestroy(sorted);
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return file;
}

TTF_Font* FontCache::open(const std::string& file, int pixel_size) {
  // At 72 DPI a point is a pixel, so the pixel size goes in as it is.
  TTF_Font* font = file.empty() ? nullptr : TTF_OpenFontDPI(file.c_str(), pixel_size, 72, 72);
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  return font;
}

TTF_Font* FontCache::get(FontFace face, bool bold, bool italic, int pixel_size) {
  const auto key = std::make_tuple(static_cast<int>(face), bold, italic, pixel_size);
  // A null font, from a file that failed to open, is cached too, so it is not opened again.
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  const auto file_key = std::make_tuple(static_cast<int>(face), bold, italic);
  auto file = files_.find(file_key);
  // The file lookup is shared by every size of the style, so fontconfig is asked once per style.
  if (file == files_.end()) file = files_.emplace(file_key, font_file(face, bold, italic)).first;
  return fonts_.emplace(key, FontPtr(open(file->second, pixel_size))).first->second.get();
}

TTF_Font* FontCache::fallback(FontFace face, bool bold, bool italic, int pixel_size, char32_t character) {
  const auto file_key = std::make_tuple(static_cast<int>(face), bold, italic, character);
  auto file = fallback_files_.find(file_key);
  if (file == fallback_files_.end()) {
    file = fallback_files_.emplace(file_key, fallback_font_file(face, bold, italic, character)).first;
  }
  // An empty result is also cached, so a character no font has costs one fontconfig search.
  if (file->second.empty()) return nullptr;
  // Many characters share one fallback font: it is opened once per size.
  const auto font_key = std::make_pair(file->second, pixel_size);
  if (auto it = fallback_fonts_.find(font_key); it != fallback_fonts_.end()) return it->second.get();
  return fallback_fonts_.emplace(font_key, FontPtr(open(file->second, pixel_size))).first->second.get();
}

}  // namespace tramberla::sdl
