// The voice in a browser: its own speech synthesis, which needs no thread
// and never waits (a page has neither threads nor a speech-dispatcher).
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "sdl/speech/voice_worker.h"
#include "sdl/system/system.h"

namespace {

// 1 when the browser took the sentence, 0 when it has no speech synthesis.
// clang-format off
EM_JS(int, tramberla_web_say, (const char* text), {
  if (!("speechSynthesis" in window) || !("SpeechSynthesisUtterance" in window)) return 0;
  speechSynthesis.cancel();
  const sentence = new SpeechSynthesisUtterance(UTF8ToString(text));
  sentence.lang = "it-IT";
  speechSynthesis.speak(sentence);
  return 1;
});

EM_JS(void, tramberla_web_hush, (), {
  if ("speechSynthesis" in window) speechSynthesis.cancel();
});
// clang-format on

class BrowserSpeech : public tramberla::Speech {
 public:
  void say(std::string_view text) override {
    if (unavailable_) return;
    if (tramberla_web_say(std::string(text).c_str()) == 0) {
      unavailable_ = true;
      tramberla::sdl::write_text(
          "Tramberla: avviso: " + tramberla::sdl::no_voice_notice("il browser non offre la sintesi vocale") + "\n",
          true);
      SDL_Event event{};
      event.type = tramberla::sdl::no_voice_event();
      SDL_PushEvent(&event);
    }
  }
  void stop() override {
    if (!unavailable_) tramberla_web_hush();
  }

 private:
  bool unavailable_ = false;
};

}  // namespace

namespace tramberla::sdl {

std::string no_voice_notice(const std::string& reason) {
  return "nessun servizio di sintesi vocale risponde (" + reason + "); il gioco continua senza voce.";
}

unsigned no_voice_event() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

std::unique_ptr<Speech> system_speech() { return std::make_unique<BrowserSpeech>(); }

}  // namespace tramberla::sdl
