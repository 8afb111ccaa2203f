// The voice's worker: the game never waits for the speech service, a missing
// service is told once and costs nothing after, and only the newest
// sentence waits while the service is busy.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdl/speech/voice_worker.h"

namespace tramberla::sdl::test {
namespace {

// What the worker asked of the service, which a test can hold up.
struct Calls {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> log;
  bool held = false;

  void add(std::string call) {
    std::unique_lock lock(mutex);
    log.push_back(std::move(call));
    changed.notify_all();
    changed.wait(lock, [this] { return !held; });
  }
  // Waits until the log has `n` entries; a generous cap only keeps a broken
  // worker from hanging the suite.
  std::vector<std::string> when(size_t n) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(60), [&] { return log.size() >= n; });
    return log;
  }
  void hold(bool on) {
    std::lock_guard lock(mutex);
    held = on;
    changed.notify_all();
  }
};

class FakeService : public VoiceService {
 public:
  FakeService(Calls& calls, std::string failure) : calls_(calls), failure_(std::move(failure)) {}
  std::string open() override {
    calls_.add("open");
    return failure_;
  }
  void say(const std::string& text) override { calls_.add("say " + text); }
  void stop() override { calls_.add("stop"); }

 private:
  Calls& calls_;
  std::string failure_;
};

TEST(VoiceWorker, OpensAtTheFirstSentenceAndSaysTheNewestOnly) {
  Calls calls;
  std::vector<std::string> notices;
  {
    VoiceWorker voice(std::make_unique<FakeService>(calls, ""), [&](const std::string& r) { notices.push_back(r); });
    voice.stop();  // nothing said yet: nothing to open for
    calls.hold(true);
    voice.say("riga 1, colonna 1, coperta");
    calls.when(1);  // the service is opening, held there
    voice.say("Mela");
    voice.say("Pera");
    calls.hold(false);
    EXPECT_EQ(calls.when(3), (std::vector<std::string>{"open", "say riga 1, colonna 1, coperta", "say Pera"}));
    voice.stop();
    calls.when(4);
    voice.say("...ai prossimi acquisti!");
  }
  // The last sentence is said before the worker ends.
  EXPECT_EQ(calls.when(5), (std::vector<std::string>{"open", "say riga 1, colonna 1, coperta", "say Pera", "stop",
                                                     "say ...ai prossimi acquisti!"}));
  EXPECT_TRUE(notices.empty());
}

TEST(VoiceWorker, AMissingServiceIsToldOnceAndNeverTriedAgain) {
  Calls calls;
  std::mutex mutex;
  std::condition_variable told;
  std::vector<std::string> notices;
  {
    VoiceWorker voice(std::make_unique<FakeService>(calls, "nessuna risposta"), [&](const std::string& reason) {
      std::lock_guard lock(mutex);
      notices.push_back(reason);
      told.notify_all();
    });
    voice.say("Mela");
    {
      std::unique_lock lock(mutex);
      told.wait_for(lock, std::chrono::seconds(60), [&] { return !notices.empty(); });
    }
    voice.say("Pera");
    voice.stop();
    voice.say("Uva");
  }
  EXPECT_EQ(calls.when(1), std::vector<std::string>{"open"});
  std::lock_guard lock(mutex);
  EXPECT_EQ(notices, std::vector<std::string>{"nessuna risposta"});
  EXPECT_EQ(no_voice_notice("nessuna risposta"),
            "nessun servizio di sintesi vocale risponde (nessuna risposta); il gioco continua senza voce.");
}

#ifdef _WIN32
// SAPI, with or without a voice installed (Wine may have none): the game
// never waits for it, and ending the game ends it.
TEST(SystemVoice, SpeaksWithoutHoldingTheGameUp) {
  const std::unique_ptr<Speech> voice = system_speech();
  voice->say("riga 1, colonna 1, coperta");
  voice->stop();
  voice->say("Mela, tris completato");
}
#endif

}  // namespace
}  // namespace tramberla::sdl::test
