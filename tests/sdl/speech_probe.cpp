// Speaks through the system's voice as the game does, for a test that runs
// its own speech service.
//   speech_probe FILE TEXT        says TEXT; ends 0 once FILE (what the
//                                 service's output module wrote) holds it
//   speech_probe --no-service TEXT  says TEXT three times with no service to
//                                 reach; ends 0 once the window would have
//                                 been told (the notice is on standard error)
#include <SDL.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "sdl/speech/voice_worker.h"

namespace {

bool file_holds(const std::string& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str().find(text) != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tramberla::sdl;
  if (argc != 3) {
    std::cerr << "uso: speech_probe FILE|--no-service TEXT\n";
    return 2;
  }
  const std::string target = argv[1], text = argv[2];
  // A cap, not a wait: the loops below end as soon as their condition holds.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  if (target == "--no-service") {
    SDL_Init(SDL_INIT_EVENTS);
    bool told = false;
    {
      const auto speech = system_speech();
      speech->say(text);
      speech->say(text);
      SDL_Event event;
      while (!told && std::chrono::steady_clock::now() < give_up) {
        if (SDL_WaitEventTimeout(&event, 100) && event.type == no_voice_event()) told = true;
      }
      speech->say(text);
    }
    SDL_Quit();
    return told ? 0 : 1;
  }
  const auto speech = system_speech();
  speech->say(text);
  while (std::chrono::steady_clock::now() < give_up) {
    if (file_holds(target, text)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::cerr << "speech_probe: «" << text << "» non è arrivato in " << target << "\n";
  return 1;
}
