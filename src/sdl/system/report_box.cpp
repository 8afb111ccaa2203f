#include "sdl/system/report_box.h"

#include <algorithm>
#include <vector>

namespace tramberla::sdl {
namespace {

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Byte offsets where each code point of `text` begins, and its end.
std::vector<std::size_t> starts(std::string_view text) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!continuation_byte(text[i])) at.push_back(i);
  }
  at.push_back(text.size());
  return at;
}

void wrap_paragraph(std::string_view text, std::size_t width, std::string& out) {
  const std::vector<std::size_t> at = starts(text);
  const std::size_t count = at.size() - 1;  // code points
  std::size_t from = 0;                     // the line's first code point
  while (count - from > width) {
    // The last blank within reach ends the line; failing that, the last
    // separator of a path; failing that, the full line.
    std::size_t cut = 0;
    bool blank = false;
    for (std::size_t k = from + width; k > from; --k) {
      if (text[at[k]] == ' ') {
        cut = k;
        blank = true;
        break;
      }
    }
    if (!blank) {
      for (std::size_t k = from + width; k > from + width / 3; --k) {
        const char c = text[at[k - 1]];
        if (c == '/' || c == '\\') {
          cut = k;
          break;
        }
      }
    }
    if (cut == 0) cut = from + width;
    out.append(text.substr(at[from], at[cut] - at[from]));
    out.push_back('\n');
    from = blank ? cut + 1 : cut;
  }
  out.append(text.substr(at[from]));
}

}  // namespace

std::string wrap_report(std::string_view text, std::size_t width) {
  width = std::max<std::size_t>(width, 10);
  std::string out;
  while (true) {
    const std::size_t end = text.find('\n');
    wrap_paragraph(text.substr(0, end), width, out);
    if (end == std::string_view::npos) break;
    out.push_back('\n');
    text.remove_prefix(end + 1);
  }
  return out;
}

bool show_report(Uint32 flags, const char* title, const std::string& report, SDL_Window* parent) {
  // The boxes' own font is a plain one of about nine pixels a character on
  // average; a margin is left for the box's frame and the desktop's.
  int screen_width = 640;
  SDL_Rect bounds;
  const int display = parent ? std::max(SDL_GetWindowDisplayIndex(parent), 0) : 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayBounds(display, &bounds) == 0) screen_width = bounds.w;
  const auto width = static_cast<std::size_t>(std::clamp((screen_width - 120) / 9, 40, 90));
  return SDL_ShowSimpleMessageBox(flags, title, wrap_report(report, width).c_str(), parent) == 0;
}

}  // namespace tramberla::sdl
