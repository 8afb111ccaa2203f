#include "sdl/text/caption_fit.h"

#include <algorithm>
#include <vector>

namespace tramberla::sdl {
namespace {

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// An accent typed as a mark of its own after its letter (U+0300..U+036F,
// two bytes from 0xCC 0x80 to 0xCD 0xAF): it belongs to the letter before.
bool combining_mark(std::string_view text, std::size_t i) {
  if (i + 1 >= text.size()) return false;
  const auto lead = static_cast<unsigned char>(text[i]);
  const auto next = static_cast<unsigned char>(text[i + 1]);
  return lead == 0xCC || (lead == 0xCD && next <= 0xAF);
}

// Byte offsets where a character begins, past the first one: the places a
// cut may fall without splitting a character or parting a letter from its
// accent.
std::vector<std::size_t> cut_points(std::string_view text) {
  std::vector<std::size_t> points;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || (!continuation_byte(text[i]) && !combining_mark(text, i))) points.push_back(i);
  }
  return points;
}

std::string with_ellipsis(std::string_view text, std::size_t length) {
  std::string_view kept = text.substr(0, length);
  while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\t')) kept.remove_suffix(1);
  return std::string(kept) + std::string(kEllipsis);
}

}  // namespace

std::string_view visible_beginning(std::string_view text, int width, int lines) {
  constexpr std::size_t kCodePointsPerPixel = 1;
  const std::size_t most = kCodePointsPerPixel * static_cast<std::size_t>(std::max(width, 1)) *
                               static_cast<std::size_t>(std::max(lines, 1)) +
                           64;
  std::size_t code_points = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continuation_byte(text[i])) continue;
    if (++code_points > most) return text.substr(0, i);
  }
  return text;
}

std::string cut_to_width(std::string_view text, int max_width, const TextWidth& width_of, bool more_follows) {
  if (more_follows) {
    const std::string whole = with_ellipsis(text, text.size());
    if (width_of(whole) <= max_width) return whole;
  } else if (width_of(text) <= max_width) {
    return std::string(text);
  }
  if (width_of(kEllipsis) > max_width) return {};
  // Widths grow with the length, so the longest cut that fits is found by
  // halving rather than by measuring every beginning.
  const std::vector<std::size_t> points = cut_points(text);
  std::size_t lo = 0, hi = points.size();  // points[0, lo) fit; points[hi, end) do not
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (width_of(with_ellipsis(text, points[mid])) <= max_width) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return with_ellipsis(text, lo == 0 ? 0 : points[lo - 1]);
}

}  // namespace tramberla::sdl
