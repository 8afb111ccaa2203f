// The font files on Linux, chosen by fontconfig: the design's faces by
// their Liberation twins' family names, and for a character they lack the
// closest font of the machine that has it.
#include <fontconfig/fontconfig.h>

#include <future>
#include <system_error>

#include "sdl/text/fonts.h"

namespace tramberla::sdl {

namespace {

std::future<void>& font_lookup() {
  static std::future<void> lookup;
  return lookup;
}

void wait_for_font_lookup() {
  if (font_lookup().valid()) font_lookup().wait();
}

FcPattern* styled_pattern(FontFace face, bool bold, bool italic) {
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

void start_font_lookup() {
  if (font_lookup().valid()) return;
  try {
    font_lookup() = std::async(std::launch::async, [] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread to be had: the first lookup loads the configuration itself.
  }
}

std::string font_file(FontFace face, bool bold, bool italic) {
  wait_for_font_lookup();
  FcPattern* pattern = styled_pattern(face, bold, italic);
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
  wait_for_font_lookup();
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

}  // namespace tramberla::sdl
