#include "sdl/text/text_line.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

namespace tramberla::sdl {
namespace {

// The code point starting at `pos` and its length in bytes; a byte that
// starts no valid sequence stands for itself as U+FFFD.
std::pair<char32_t, size_t> decode(const std::string& s, size_t pos) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(pos);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || pos + len > s.size()) return {0xFFFD, 1};
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (size_t i = 1; i < len; ++i) {
    if ((b(pos + i) & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (b(pos + i) & 0x3F);
  }
  return {cp, len};
}

int measure(TTF_Font* font, const std::string& utf8) {
  int w = 0;
  if (!utf8.empty()) TTF_SizeUTF8(font, utf8.c_str(), &w, nullptr);
  return w;
}

}  // namespace

TextLine::TextLine(std::string utf8, FontCache& fonts, FontFace face, bool bold, bool italic, int pixel_size)
    : text_(std::move(utf8)), font_(fonts.get(face, bold, italic, pixel_size)) {
  if (!font_) return;
  for (size_t pos = 0; pos < text_.size();) {
    const auto [cp, len] = decode(text_, pos);
    TTF_Font* font = font_;
    // Marks that join the character before them stay in its font.
    const bool joins = cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x0300 && cp <= 0x036F);
    if (joins && !runs_.empty()) {
      font = runs_.back().font;
    } else if (cp > 0x7F && !TTF_GlyphIsProvided32(font_, cp)) {
      if (TTF_Font* other = fonts.fallback(face, bold, italic, pixel_size, cp)) font = other;
    }
    if (runs_.empty() || runs_.back().font != font) runs_.push_back({pos, pos, font, 0, 0});
    runs_.back().end = pos + len;
    pos += len;
  }
  int x = 0;
  int descent = -TTF_FontDescent(font_);
  ascent_ = TTF_FontAscent(font_);
  for (Run& run : runs_) {
    run.x = x;
    run.width = width_of(run, run.end);
    x += run.width;
    ascent_ = std::max(ascent_, TTF_FontAscent(run.font));
    descent = std::max(descent, -TTF_FontDescent(run.font));
  }
  width_ = x;
  height_ = std::max(TTF_FontHeight(font_), ascent_ + descent);
}

int TextLine::width_of(const Run& run, size_t end) const {
  return measure(run.font, text_.substr(run.begin, end - run.begin));
}

int TextLine::x_of(size_t offset) const {
  for (const Run& run : runs_) {
    if (offset < run.end) return offset <= run.begin ? run.x : run.x + width_of(run, offset);
  }
  return width_;
}

size_t TextLine::offset_at(int x) const {
  // Character boundaries, whose x grows along the line: halving finds the
  // last one at or left of x, then the nearer of it and the next wins.
  std::vector<size_t> bounds{0};
  for (size_t pos = 0; pos < text_.size();) {
    pos += decode(text_, pos).second;
    bounds.push_back(pos);
  }
  size_t lo = 0, hi = bounds.size() - 1;
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (x_of(bounds[mid]) <= x) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  if (lo + 1 < bounds.size() && std::abs(x_of(bounds[lo + 1]) - x) < std::abs(x_of(bounds[lo]) - x)) ++lo;
  return bounds[lo];
}

size_t TextLine::fonts_used() const {
  std::set<TTF_Font*> fonts;
  for (const Run& run : runs_) fonts.insert(run.font);
  return std::max<size_t>(fonts.size(), 1);
}

// The character boundaries of a run, from its beginning to its end.
std::vector<size_t> TextLine::boundaries(const Run& run) const {
  std::vector<size_t> bounds{run.begin};
  for (size_t pos = run.begin; pos < run.end;) {
    pos += decode(text_, pos).second;
    bounds.push_back(std::min(pos, run.end));
  }
  return bounds;
}

void TextLine::draw(SDL_Surface* target, int x, int y, SDL_Color color) const {
  // Only what falls inside the target's clip is rendered: a line may be far
  // wider than the box that shows a piece of it.
  SDL_Rect clip;
  SDL_GetClipRect(target, &clip);
  const int from = clip.x - x, to = clip.x + clip.w - x;
  for (const Run& run : runs_) {
    if (run.x + run.width <= from || run.x >= to) continue;
    size_t begin = run.begin, end = run.end;
    if (run.x < from || run.x + run.width > to) {
      const std::vector<size_t> bounds = boundaries(run);
      // The last boundary at or left of `from`, the first at or right of `to`.
      auto left_of = [&](int px) {
        size_t lo = 0, hi = bounds.size() - 1;
        while (lo < hi) {
          const size_t mid = (lo + hi + 1) / 2;
          if (run.x + width_of(run, bounds[mid]) <= px) {
            lo = mid;
          } else {
            hi = mid - 1;
          }
        }
        return lo;
      };
      if (run.x < from) begin = bounds[left_of(from)];
      if (run.x + run.width > to) end = bounds[std::min(left_of(to) + 1, bounds.size() - 1)];
    }
    if (end <= begin) continue;
    SurfacePtr text(TTF_RenderUTF8_Blended(run.font, text_.substr(begin, end - begin).c_str(), color));
    if (!text) continue;
    SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
    // Fonts of different sizes of their own share the baseline.
    const int start = run.x + (begin == run.begin ? 0 : width_of(run, begin));
    SDL_Rect at{x + start, y + ascent_ - TTF_FontAscent(run.font), text->w, text->h};
    SDL_BlitSurface(text.get(), nullptr, target, &at);
  }
}

}  // namespace tramberla::sdl
