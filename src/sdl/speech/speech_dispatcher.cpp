// The voice on Linux: speech-dispatcher, the service every desktop's screen
// reader speaks through, so the game's sentences take their turn with
// theirs and use the voice and speed the player chose there.
#include <speech-dispatcher/libspeechd.h>

#include <cstdlib>
#include <string>

#include "sdl/speech/voice_worker.h"

namespace tramberla::sdl {
namespace {

class DispatcherService : public VoiceService {
 public:
  ~DispatcherService() override {
    if (connection_) spd_close(connection_);
  }

  std::string open() override {
    char* error = nullptr;
    // Started on demand when it is installed but not running, as screen
    // readers start it; SPEECHD_ADDRESS chooses another server.
    connection_ = spd_open2("tramberla", "gioco", nullptr, SPD_MODE_THREADED, nullptr, 1, &error);
    if (!connection_) {
      std::string reason = "speech-dispatcher non risponde: ";
      reason += error && *error ? error : "connessione non riuscita";
      while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
      std::free(error);
      return reason;
    }
    std::free(error);
    spd_set_language(connection_, "it");
    return {};
  }

  void say(const std::string& text) override {
    spd_cancel(connection_);
    spd_say(connection_, SPD_MESSAGE, text.c_str());
  }

  void stop() override { spd_cancel(connection_); }

 private:
  SPDConnection* connection_ = nullptr;
};

}  // namespace

std::unique_ptr<VoiceService> system_voice_service() { return std::make_unique<DispatcherService>(); }

}  // namespace tramberla::sdl
