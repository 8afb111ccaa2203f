#include "sdl/speech/voice_worker.h"

#include <SDL.h>

#include <utility>

#include "sdl/system/system.h"

namespace tramberla::sdl {

VoiceWorker::VoiceWorker(std::unique_ptr<VoiceService> service, std::function<void(const std::string&)> no_service)
    : service_(std::move(service)), no_service_(std::move(no_service)) {}

VoiceWorker::~VoiceWorker() {
  {
    std::lock_guard lock(mutex_);
    quitting_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void VoiceWorker::say(std::string_view text) { post({false, std::string(text)}); }

void VoiceWorker::stop() { post({true, {}}); }

void VoiceWorker::post(Request request) {
  {
    std::lock_guard lock(mutex_);
    if (unavailable_) return;
    // Nothing was said yet: there is nothing to silence, and no reason to
    // start the service for it.
    if (request.stop && !thread_.joinable()) return;
    pending_ = std::move(request);
    // The thread starts with the first sentence: a game without a voice
    // never starts it.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
}

void VoiceWorker::run() {
  bool opened = false;
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return quitting_ || pending_; });
      // What was asked last is said even when the game is ending: the
      // farewell.
      if (!pending_) return;
      request = std::move(*pending_);
      pending_.reset();
    }
    if (!opened) {
      const std::string reason = service_->open();
      if (!reason.empty()) {
        {
          std::lock_guard lock(mutex_);
          unavailable_ = true;
          pending_.reset();
        }
        if (no_service_) no_service_(reason);
        return;
      }
      opened = true;
    }
    if (request.stop) {
      service_->stop();
    } else {
      service_->say(request.text);
    }
  }
}

std::string no_voice_notice(const std::string& reason) {
  return "nessun servizio di sintesi vocale risponde (" + reason + "); il gioco continua senza voce.";
}

unsigned no_voice_event() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

std::unique_ptr<Speech> system_speech() {
  return std::make_unique<VoiceWorker>(system_voice_service(), [](const std::string& reason) {
    write_text("Tramberla: avviso: " + no_voice_notice(reason) + "\n", true);
    SDL_Event event{};
    event.type = no_voice_event();
    SDL_PushEvent(&event);
  });
}

}  // namespace tramberla::sdl
