// The game's voice off the game's thread: whatever the speech service does
// (start itself, wait for a socket, fail), the window never waits for it.
#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "base/platform.h"

namespace tramberla::sdl {

// One speech service, used from one thread only.
class VoiceService {
 public:
  virtual ~VoiceService() = default;
  // Connects; an Italian reason when it cannot (empty: connected).
  virtual std::string open() = 0;
  // Says the text, cutting short whatever the service was saying.
  virtual void say(const std::string& text) = 0;
  virtual void stop() = 0;
};

// Speech through a service opened at the first sentence, on a thread of its
// own. Only the newest request waits: a sentence not yet begun when another
// comes would be cut short at once anyway. A service that cannot be opened
// is reported once, through `no_service`, on that thread; from then on
// every sentence is dropped at once.
class VoiceWorker : public Speech {
 public:
  VoiceWorker(std::unique_ptr<VoiceService> service, std::function<void(const std::string&)> no_service);
  ~VoiceWorker() override;
  VoiceWorker(const VoiceWorker&) = delete;
  VoiceWorker& operator=(const VoiceWorker&) = delete;

  void say(std::string_view text) override;
  void stop() override;

 private:
  struct Request {
    bool stop = false;
    std::string text;
  };
  void post(Request request);
  void run();

  std::unique_ptr<VoiceService> service_;
  std::function<void(const std::string&)> no_service_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> pending_;
  bool quitting_ = false;
  bool unavailable_ = false;
  std::thread thread_;
};

// The system's speech service behind a worker: speech-dispatcher on Linux,
// SAPI on Windows. With no service the player reads, once, on standard
// error and in the window's title, that the game goes on without a voice.
std::unique_ptr<Speech> system_speech();

// The event the system's voice posts when it found no service; the window
// then shows kNoVoiceTitle.
unsigned no_voice_event();
inline constexpr const char* kNoVoiceTitle = "Tramberla - voce non disponibile";

// The notice itself, after "Tramberla: avviso: ", for a service's reason.
std::string no_voice_notice(const std::string& reason);

// The service of this system alone, without a worker (for tests).
std::unique_ptr<VoiceService> system_voice_service();

}  // namespace tramberla::sdl
