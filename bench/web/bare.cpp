// The least an SDL2 page does before its first frame: SDL's video started on
// the page's canvas, a renderer, one frame cleared and shown. The web
// benchmark sets the game's page beside it, both built by the same
// emscripten, so that what the figures show is the game's own cost.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  int width = 0, height = 0;
  emscripten_get_canvas_element_size("#canvas", &width, &height);
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, width, height, 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 201, 150, 103, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  emscripten_run_script("window.tramberla = {ready: true, frames: 1, firstFrameAt: performance.now()};");
  return 0;
}
