/*
 * Paints an error or warning report onto a surface and shows it full-window until the player sends
 * it away. show_report_in_window clears earlier input, then calls present_report. That function
 * paints with paint_report into a surface sized to the renderer and copies it to the screen. The
 * same thing happens again whenever the window is uncovered or the renderer is reset. paint_report
 * picks sizes from measures_for and wraps text with wrap_to_pixels, shrinking the type until the
 * lines fit. It records the panel and button rectangles in ReportLayout, and dismisses_report
 * tests clicks against that button rectangle.
 */
#include "sdl/report_screen.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "base/elements.h"
#include "sdl/system/report_box.h"
#include "sdl/system/sdl_handles.h"
#include "sdl/text/text_line.h"

namespace tramberla::sdl {
namespace {

constexpr Rgb kPanel = colors::kCream;
constexpr Rgb kRim{92, 64, 42};
constexpr Rgb kInk{28, 28, 28};
constexpr Rgb kErrorInk{150, 24, 24};
constexpr Rgb kWarningInk{128, 74, 0};
constexpr const char* kButtonCaption = "OK";
// Appended to the last shown line when the report is cut.
constexpr const char* kCut = "…";

SDL_Color sdl_color(Rgb c) { return {c.r, c.g, c.b, 255}; }

void fill(SDL_Surface* s, const SDL_Rect& r, Rgb c) { SDL_FillRect(s, &r, SDL_MapRGB(s->format, c.r, c.g, c.b)); }

// A rectangle with a rim of `rim` pixels in kRim around its inside.
void framed(SDL_Surface* s, const SDL_Rect& r, int rim, Rgb inside) {
  fill(s, r, kRim);
  const SDL_Rect in{r.x + rim, r.y + rim, r.w - 2 * rim, r.h - 2 * rim};
  fill(s, in, inside);
}

// Splits at each '\n' and always returns at least one line: empty text gives one empty string, and
// a trailing newline gives an empty last line.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

// The report in lines no wider than `width` pixels at the size, where a
// line can be that narrow: the width in characters starts well above what
// the font's average letter suggests and narrows until every line fits, so
// that lines come out as full as they can be.
std::vector<TextLine> wrap_to_pixels(const std::string& report, FontCache& fonts, int size, int width) {
  const std::string sample = "Impossibile caricare il file: accesso negato.";
  const TextLine probe(sample, fonts, FontFace::Arial, false, false, size);
  auto columns = static_cast<std::size_t>(
      std::max(10, width * static_cast<int>(sample.size()) * 3 / 2 / std::max(1, probe.width())));
  for (;;) {
    std::vector<TextLine> lines;
    bool fits = true;
    for (std::string& text : lines_of(wrap_report(report, columns))) {
      lines.emplace_back(std::move(text), fonts, FontFace::Arial, false, false, size);
      fits = fits && lines.back().width() <= width;
    }
    if (fits || columns <= 10) return lines;
    // Narrows by about 5%, at least one column per pass: 90, 86, 82, and so on. At 10 columns the
    // lines are returned even if some overflow.
    columns = std::max<std::size_t>(10, columns - std::max<std::size_t>(1, columns / 20));
  }
}

struct Measures {
  int margin, pad, gap, rim;
  int title_size, text_size;
  int button_w, button_h;
};

Measures measures_for(int width, int height, int text_size) {
  // Scales from a 1024x768 design, never below 0.5. Example: 800x600 gives 0.78.
  const double scale = std::max(0.5, std::min(width / 1024.0, height / 768.0));
  auto px = [&](double design) { return std::max(1, static_cast<int>(std::lround(design * scale))); };
  // Fields in Measures order; the rim is at least 2 px, and the title is 1.3 times the text size
  // but at least 12.
  return {px(24), px(28), px(18), std::max(2, px(3)), std::max(12, text_size * 13 / 10), text_size, px(120), px(44)};
}

}  // namespace

bool paint_report(SDL_Surface* target, FontCache& fonts, ReportKind kind, const std::string& title,
                  const std::string& report, ReportLayout& layout) {
  const int width = target->w, height = target->h;
  const double scale = std::max(0.5, std::min(width / 1024.0, height / 768.0));
  int size = std::max(10, static_cast<int>(std::lround(20 * scale)));
  // Both regular and bold must open at the starting size; otherwise false is returned before
  // anything is painted.
  if (!fonts.get(FontFace::Arial, false, false, size) || !fonts.get(FontFace::Arial, true, false, size)) return false;

  // The type shrinks, a step at a time, until the panel fits the screen.
  Measures m{};
  std::vector<TextLine> lines;
  int panel_w = 0, line_h = 0, title_h = 0, room = 0;
  for (;;) {
    m = measures_for(width, height, size);
    // Designed at 760 px scaled, at least the button plus padding, but capped at the screen width
    // minus margins.
    panel_w = std::min(width - 2 * m.margin, std::max(m.button_w + 2 * m.pad, static_cast<int>(760 * scale)));
    lines = wrap_to_pixels(report, fonts, size, panel_w - 2 * m.pad);
    // lines_of yields at least one line, so front() always exists.
    line_h = std::max(1, lines.front().height());
    title_h = TextLine(title, fonts, FontFace::Arial, true, false, m.title_size).height();
    // Height left for the report lines once the padding, title, gaps and button are taken.
    room = height - 2 * m.margin - (2 * m.pad + title_h + 2 * m.gap + m.button_h);
    if (static_cast<int>(lines.size()) * line_h <= room || size <= 10) break;
    // Example: 20, 18, 16, 14, 12, 10; at 10 the loop stops whether or not the lines fit.
    size = std::max(10, size * 9 / 10);
  }
  layout.lines = static_cast<int>(lines.size());
  // At least one line is shown even when room is less than a line. Example: room 300 with 24 px
  // lines shows 12.
  const auto shown = static_cast<std::size_t>(std::clamp(room / line_h, 1, static_cast<int>(lines.size())));
  layout.whole = shown == lines.size();
  if (!layout.whole) {
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(shown), lines.end());
    // The ellipsis is added without re-wrapping; the clip set below keeps an overlong line inside
    // the panel.
    lines.back() = TextLine(lines.back().text() + kCut, fonts, FontFace::Arial, false, false, size);
  }

  const int panel_h = 2 * m.pad + title_h + 2 * m.gap + static_cast<int>(shown) * line_h + m.button_h;
  // Centred; the top is clamped to 0 when the panel is taller than the screen.
  layout.panel = {(width - panel_w) / 2, std::max(0, (height - panel_h) / 2), panel_w, panel_h};
  layout.button = {layout.panel.x + (panel_w - m.button_w) / 2, layout.panel.y + panel_h - m.pad - m.button_h,
                   m.button_w, m.button_h};

  fill(target, {0, 0, width, height}, colors::kSage);
  framed(target, layout.panel, m.rim, kPanel);
  // Padded at the sides only, so text cannot run onto the rim or past the panel's inner width.
  const SDL_Rect inside{layout.panel.x + m.pad, layout.panel.y, panel_w - 2 * m.pad, panel_h};
  SDL_SetClipRect(target, &inside);
  int y = layout.panel.y + m.pad;
  const TextLine heading(title, fonts, FontFace::Arial, true, false, m.title_size);
  heading.draw(target, inside.x, y, sdl_color(kind == ReportKind::Error ? kErrorInk : kWarningInk));
  y += title_h + m.gap;
  for (const TextLine& line : lines) {
    line.draw(target, inside.x, y, sdl_color(kInk));
    y += line_h;
  }
  SDL_SetClipRect(target, nullptr);

  framed(target, layout.button, m.rim, colors::kTan);
  // Bold, at the report's text size, centred in the button.
  const TextLine caption(kButtonCaption, fonts, FontFace::Arial, true, false, size);
  caption.draw(target, layout.button.x + (layout.button.w - caption.width()) / 2,
               layout.button.y + (layout.button.h - caption.height()) / 2, sdl_color(kInk));
  return true;
}

bool dismisses_report(const SDL_Event& event, const SDL_Rect& button) {
  switch (event.type) {
    case SDL_QUIT:
      return true;
    case SDL_WINDOWEVENT:
      return event.window.event == SDL_WINDOWEVENT_CLOSE;
    case SDL_KEYDOWN: {
      if (event.key.repeat) return false;  // a key held since before the report
      const SDL_Keycode key = event.key.keysym.sym;
      return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_RETURN2 || key == SDLK_ESCAPE ||
             key == SDLK_SPACE;
    }
    case SDL_MOUSEBUTTONUP: {
      if (event.button.button != SDL_BUTTON_LEFT) return false;
      const SDL_Point at{event.button.x, event.button.y};
      // A click counts on release of the left button over the button; other buttons are ignored.
      return SDL_PointInRect(&at, &button);
    }
    default:
      return false;
  }
}

namespace {

// One whole frame of the report; false when the renderer cannot show it.
bool present_report(SDL_Renderer* renderer, FontCache& fonts, ReportKind kind, const std::string& title,
                    const std::string& report, ReportLayout& layout) {
  int width = 0, height = 0;
  // A zero-sized output counts as failure.
  if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
  const SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat));
  if (!surface || !paint_report(surface.get(), fonts, kind, title, report, layout)) return false;
  const TexturePtr texture(SDL_CreateTextureFromSurface(renderer, surface.get()));
  // The surface matches the output size, so the copy fills the screen one to one.
  if (!texture || SDL_RenderCopy(renderer, texture.get(), nullptr, nullptr) != 0) return false;
  SDL_RenderPresent(renderer);
  return true;
}

}  // namespace

bool show_report_in_window(SDL_Window* window, SDL_Renderer* renderer, FontCache& fonts, ReportKind kind,
                           const std::string& title, const std::string& report) {
  if (!window || !renderer) return false;
  // Copied, so it survives the title change below and can be restored afterwards.
  const std::string own_title = SDL_GetWindowTitle(window);
  SDL_SetWindowTitle(window, title.c_str());
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  // What the player typed or clicked before the report appeared is no
  // answer to it.
  SDL_PumpEvents();
  // In SDL's event numbering, these two ranges cover keyboard, text input, mouse and touch events.
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  SDL_FlushEvents(SDL_FINGERDOWN, SDL_MULTIGESTURE);

  ReportLayout layout;
  // On failure the window gets its own title back and the caller falls back to another way of
  // reporting.
  if (!present_report(renderer, fonts, kind, title, report, layout)) {
    SDL_SetWindowTitle(window, own_title.c_str());
    return false;
  }
  SDL_Event event;
  // If SDL_WaitEvent fails, the loop ends and the report counts as dismissed.
  while (SDL_WaitEvent(&event)) {
    if (dismisses_report(event, layout.button)) break;
    const bool uncovered =
        event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
         event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
    // After a reset, textures are lost and the report has to be painted again.
    const bool reset = event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET;
    // Drawn once, it stays on the screen: a failed redraw leaves it there.
    if (uncovered || reset) present_report(renderer, fonts, kind, title, report, layout);
  }
  SDL_SetWindowTitle(window, own_title.c_str());
  return true;
}

}  // namespace tramberla::sdl
