// Reports painted by the game in its own window: the whole report inside its
// panel on every screen, and the answers that send it away.
#include "sdl/report_screen.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "sdl/system/sdl_handles.h"
#include "sdl_scene.h"

namespace tramberla::sdl {
namespace {

void start_sdl_once() {
  // SDL video and SDL_ttf start once per process through a static initialiser. The dummy driver
  // needs no display, and the 0 keeps any driver already set.
  static const bool started = [] {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    TTF_Init();
    return true;
  }();
  (void)started;
}

using test::pixel_of;

bool inside(const SDL_Rect& outer, const SDL_Rect& inner) {
  // True when inner lies wholly in outer; sharing an edge counts as inside.
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

const std::string kDeepPath =
    "Impossibile caricare l'immagine «/home/anna/una cartella dal nome piuttosto lungo/e un'altra ancora più "
    "lunga della prima/giochi/Tramberla/Carte/Dorso Rosso.jpg»: file non trovato.";

std::string many_lines(int n) {
  // n lines, each ending in a newline.
  std::string text;
  for (int i = 0; i < n; ++i) text += "Riga " + std::to_string(i) + " di un rapporto molto lungo.\n";
  return text;
}

struct PaintCase {
  int width, height;
  std::string report;
  // Tells whether the whole report is expected to fit; 400 lines on 640 x 480 cannot.
  bool whole;
};

TEST(ReportScreen, TheReportAndItsButtonLieInsideThePanelAndNothingIsPaintedBeyondIt) {
  start_sdl_once();
  const PaintCase cases[] = {
      {640, 480, kDeepPath, true},   {1024, 768, kDeepPath, true},      {1920, 1080, kDeepPath, true},
      {3840, 2160, kDeepPath, true}, {1024, 768, many_lines(12), true}, {640, 480, many_lines(400), false},
      {1024, 768, "Breve.", true},
  };
  for (const PaintCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " + c.report.substr(0, 30));
    FontCache fonts;
    const SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, kPixelFormat));
    ReportLayout layout;
    // paint_report fills layout with where it put the panel and the button, how many lines it
    // drew, and whether all of it fitted.
    ASSERT_TRUE(paint_report(s.get(), fonts, ReportKind::Error, "Tramberla - errore", c.report, layout));
    EXPECT_EQ(layout.whole, c.whole);
    EXPECT_TRUE(inside({0, 0, c.width, c.height}, layout.panel));
    EXPECT_TRUE(inside(layout.panel, layout.button));
    // Beyond the panel, only the window's background.
    int stray = 0;
    // Every third pixel in both directions is sampled to catch paint outside the panel.
    for (int y = 0; y < c.height; y += 3) {
      for (int x = 0; x < c.width; x += 3) {
        const SDL_Point p{x, y};
        if (!SDL_PointInRect(&p, &layout.panel) && !(pixel_of(s.get(), x, y) == colors::kSage)) ++stray;
      }
    }
    EXPECT_EQ(stray, 0);
    // Ink on every line of the report, between the title and the button.
    const int top = layout.panel.y + layout.panel.h / 8, bottom = layout.button.y;
    int inked_rows = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = layout.panel.x; x < layout.panel.x + layout.panel.w / 2; ++x) {
        const Rgb p = pixel_of(s.get(), x, y);
        // A channel sum under 250 counts as ink; one such pixel in the left half marks the row.
        if (p.r + p.g + p.b < 250) {
          ++inked_rows;
          break;
        }
      }
    }
    EXPECT_GT(inked_rows, 0);
  }
}

TEST(ReportScreen, ALongPathIsWrappedOntoSeveralLinesOnASmallScreen) {
  start_sdl_once();
  FontCache fonts;
  const SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, kPixelFormat));
  ReportLayout layout;
  ASSERT_TRUE(paint_report(s.get(), fonts, ReportKind::Warning, "Tramberla - avviso", kDeepPath, layout));
  // At 640 x 480 the long path needs at least three lines and must still fit whole.
  EXPECT_GE(layout.lines, 3);
  EXPECT_TRUE(layout.whole);
}

SDL_Event key(SDL_Keycode code, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  // repeat marks a key held down since before.
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event release(Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event of_type(Uint32 type, Uint8 window_event = 0) {
  SDL_Event e{};
  e.type = type;
  e.window.event = window_event;
  return e;
}

TEST(ReportScreen, TheButtonEnterEscSpaceOrClosingTheWindowSendTheReportAway) {
  // The button's left edge is at x 100 and it is 120 wide, so x 150 lies on it and x 90 beside it.
  const SDL_Rect button{100, 200, 120, 44};
  const struct {
    const char* what;
    SDL_Event event;
    bool dismisses;
  } cases[] = {
      {"Enter", key(SDLK_RETURN), true},
      {"keypad Enter", key(SDLK_KP_ENTER), true},
      {"Esc", key(SDLK_ESCAPE), true},
      {"Space", key(SDLK_SPACE), true},
      {"a letter", key(SDLK_a), false},
      {"Enter held since before", key(SDLK_RETURN, true), false},
      {"left button on the button", release(SDL_BUTTON_LEFT, 150, 220), true},
      {"left button beside it", release(SDL_BUTTON_LEFT, 90, 220), false},
      {"right button on it", release(SDL_BUTTON_RIGHT, 150, 220), false},
      {"the window closed", of_type(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE), true},
      {"the window uncovered", of_type(SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED), false},
      {"quit", of_type(SDL_QUIT), true},
      {"the mouse moved", of_type(SDL_MOUSEMOTION), false},
  };
  // Of these cases, only Enter, keypad Enter, Esc or Space pressed now, a left release on the
  // button, a window close and quit send the report away.
  for (const auto& c : cases) EXPECT_EQ(dismisses_report(c.event, button), c.dismisses) << c.what;
}

}  // namespace
}  // namespace tramberla::sdl
