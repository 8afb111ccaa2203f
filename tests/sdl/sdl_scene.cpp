/*
 * Builds a throwaway game data tree in a new temporary folder, with the starting text files copied
 * in and solid-colour JPEGs for the card backs and the 40 articles, then starts a game window that
 * SDL's software renderer draws onto an in-memory surface, so tests can read single pixels without
 * a display. DataTree sets SDL up once, through a function-local static, before any JPEG is
 * written. Scene owns every service the window's Platform points at, so the window must not
 * outlive it. Tests call advance_to to run timers on the virtual clock, then draw, then read
 * pixels.
 */
#include "sdl_scene.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "game/game.h"

namespace tramberla::sdl::test {
namespace {

// Binary mode keeps the bytes as given, so CRLF line ends are not translated on Windows.
void write_text(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// A file the game ships in its Dati folder; fails the test when it cannot
// be read, rather than start the scene on an empty file.
std::string starting_file(const char* name) {
  const std::filesystem::path path = std::filesystem::path(TRAMBERLA_STARTING_DATA) / name;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // EXPECT rather than ASSERT: the test is marked failed but the helper still returns, possibly an
  // empty string.
  EXPECT_TRUE(in && !bytes.str().empty()) << "cannot read the starting file " << path;
  return bytes.str();
}

// SDL and its libraries once for the whole test program.
struct SdlOnce {
  SdlOnce() {
    // The final 0 leaves an SDL_VIDEODRIVER already set in the environment in place; otherwise the
    // dummy driver lets SDL run with no display.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_Init(SDL_INIT_VIDEO);
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    TTF_Init();
  }
};

}  // namespace

void write_jpeg(const std::filesystem::path& path, Rgb color, int width, int height) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, color.r, color.g, color.b));
  // SDL_image takes a UTF-8 path, hence utf8(); 95 is the JPEG quality.
  ASSERT_EQ(IMG_SaveJPG(s, utf8(path).c_str(), 95), 0) << IMG_GetError();
  SDL_FreeSurface(s);
}

DataTree::DataTree() {
  // A function-local static is built only on the first DataTree, however many trees a test program
  // makes, and before that tree writes its first JPEG.
  static SdlOnce sdl;
  root_ = make_test_folder("tramberla-sdl-");
  const auto base = root_ / "Tramberla";
  std::filesystem::create_directories(base / "Dati");
  std::filesystem::create_directories(base / "Carte");
  write_text(base / "Dati/Classifica.txt", starting_file("Classifica.txt"));
  write_text(base / "Dati/Impostazioni.txt", starting_file("Impostazioni.txt"));
  write_jpeg(base / "Carte/Dorso Rosso.jpg", kRedBackColor);
  write_jpeg(base / "Carte/Dorso Blu.jpg", kBlueBackColor);
  // Zero-padded names, for example i = 7 gives "07.jpg"; all 40 articles share one colour.
  for (int i = 1; i <= 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.jpg", i);
    write_jpeg(base / "Carte" / name, kArticleColor);
  }
}

DataTree::~DataTree() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(root_, ec);
}

Scene::Scene(PixelSize screen) : screen_(screen) {
  const Platform p{.clock = &clock_,
                   .player = &player_,
                   .pictures = &pictures_,
                   .files = &files_,
                   .screen = &screen_,
                   .data_root_candidates = {tree_.root()}};
  // A 32-bit format, matching the 4 bytes per pixel that pixel_of reads.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, screen.width, screen.height, 32, SDL_PIXELFORMAT_ARGB8888);
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  frames_ = std::make_unique<FrameRenderer>(renderer_, pictures_, fonts_);
  window_ = std::make_unique<Window>(p);
  Form_Load(*window_);
}

Scene::~Scene() {
  // The frame renderer is released first because it was built on renderer_, and the renderer goes
  // before the surface it draws into.
  frames_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void Scene::advance_to(long long ms) {
  // The lambda captures nothing, so the clock travels as the context pointer; the callback lets
  // deliver_due_timers move the virtual clock forward.
  deliver_due_timers(
      *window_, ms, [](void* ctx, long long now) { static_cast<VirtualClock*>(ctx)->set_now(now); }, &clock_);
}

void Scene::draw() {
  frames_->draw(*window_);
  SDL_RenderPresent(renderer_);
}

Rgb pixel_of(SDL_Surface* s, int x, int y) {
  Uint32 v;
  // Rows are pitch bytes apart, which may exceed width × 4; for example x = 2, y = 1, pitch 3200
  // gives offset 3208. memcpy avoids an unaligned read; x and y must lie inside the surface.
  std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return {r, g, b};
}

Rgb Scene::pixel(int x, int y) const { return pixel_of(surface_, x, y); }

bool near(Rgb a, Rgb b, int tolerance) {
  // For example (200,30,40) against (190,35,52) differs by 10, 5 and 12, so it is near at the
  // default tolerance of 12.
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

}  // namespace tramberla::sdl::test
