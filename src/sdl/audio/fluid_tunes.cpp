// The tunes through one FluidSynth synthesiser for the whole run, mixed into
// the mixer's output beside the sound effects.
//
// Three threads meet here, and each keeps to its own work:
// - the game's thread asks (open, play, close) and never waits for a file or
//   for the synthesiser: it only leaves requests under a short lock;
// - a worker builds the synthesiser, reads a tune's file and loads the
//   instruments it plays (the soundfont's samples come off the disk only
//   then, so memory holds what the tunes of the moment need);
// - the audio thread takes the requests at each buffer, starts, fades and
//   stops tunes, and renders.
// FluidSynth serialises its calls with one lock, and loading an instrument
// holds it. The worker therefore loads only while no tune is playing (the
// audio thread would wait on that lock at the next note), and the audio
// thread never selects an instrument that is not loaded yet.
#include "sdl/audio/fluid_tunes.h"

#include <fluidsynth.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/platform.h"
#include "sdl/audio/final_mix.h"
#include "sdl/audio/fluid_setup.h"
#include "sdl/audio/midi_presets.h"

namespace tramberla::sdl {

std::vector<std::string> soundfont_candidates(const char* chosen, const char* synth_default) {
  std::vector<std::string> candidates;
  // SDL_mixer's own variable: a list of files, separated by ':' or ';' as
  // SDL_mixer takes it.
  if (chosen) {
    std::string_view list(chosen);
    while (!list.empty()) {
      const size_t end = std::min(list.find_first_of(":;"), list.size());
      if (end > 0) candidates.emplace_back(list.substr(0, end));
      list.remove_prefix(std::min(end + 1, list.size()));
    }
  }
  // The system's choice: FluidSynth's own default, which on Debian is the
  // sf2 alternative, then the sf3 one.
  if (synth_default && *synth_default) candidates.emplace_back(synth_default);
  // The files of Debian's own soundfont packages, should the links be gone:
  // the small one the game depends on first.
  for (const char* known : {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
                            "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
                            "/usr/share/sounds/sf3/MuseScore_General.sf3"}) {
    if (std::find(candidates.begin(), candidates.end(), known) == candidates.end()) candidates.emplace_back(known);
  }
  return candidates;
}

namespace {

// A close is heard as a stop, without a click.
constexpr int kCloseFadeMs = 30;
// The end of the program fades what sounds over this long.
constexpr int kFinishFadeMs = 80;
// Loading waits this long at most for a playing tune to stop.
constexpr auto kQuietWait = std::chrono::milliseconds(300);

bool readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A tune is a few kilobytes; anything beyond this is not one of ours.
  constexpr std::streamsize kLargest = 4 << 20;
  std::vector<std::uint8_t> bytes;
  if (!in) return bytes;
  char buffer[16384];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (static_cast<std::streamsize>(bytes.size()) > kLargest) return {};
  }
  return bytes;
}

class FluidTunes final : public Tunes {
 public:
  FluidTunes(AudioDevice& device, int rate, std::string soundfont)
      : device_(device), rate_(rate), soundfont_(std::move(soundfont)) {
    // The synthesiser is built when the first tune is opened, on the
    // worker: until a game starts with the music on, the game does not
    // carry the soundfont in memory.
    worker_ = std::thread([this] { work(); });
  }

  ~FluidTunes() override { finish(); }

  TuneSynth describe() const override { return {.available = true, .soundfont = soundfont_}; }

  void hook_into_mixer() override { Mix_HookMusic(&FluidTunes::hook, this); }

  void open(int channel, const std::string& path) override {
    Slot& s = slots_[static_cast<size_t>(channel)];
    if (s.opened) return;
    s.opened = true;
    ++s.generation;
    ++preparing_;
    const unsigned generation = s.generation;
    post_job([this, channel, path, generation] {
      std::shared_ptr<Tune> tune = prepare(channel, path);
      tune->generation = generation;
      if (stopping()) return;  // nobody is left to play it
      {
        std::lock_guard lock(mutex_);
        prepared_.push_back(std::move(tune));
      }
      post_audio_event(kTuneReady);
    });
  }

  void play(int channel) override {
    Slot& s = slots_[static_cast<size_t>(channel)];
    if (!s.opened) return;
    if (s.ready) {
      start(s.ready);
    } else {
      s.play_when_ready = true;
    }
  }

  void close(int channel) override {
    Slot& s = slots_[static_cast<size_t>(channel)];
    if (!s.opened) return;
    s.opened = false;
    s.play_when_ready = false;
    ++s.generation;  // what is still being made ready is not wanted any more
    s.ready.reset();
    std::lock_guard lock(mutex_);
    requests_.stop_channel = channel;
    if (requests_.start && requests_.start->channel == channel) requests_.start.reset();
  }

  bool sounding() const override { return sounding_.load(); }

  bool busy() const override { return preparing_ > 0 || releasing_.load() > 0; }

  void fade_out(int delay_ms, int fade_ms) override {
    std::lock_guard lock(mutex_);
    requests_.fade_out = true;
    requests_.fade_delay_frames = rate_ * delay_ms / 1000;
    requests_.fade_frames = std::max(rate_ * fade_ms / 1000, 1);
  }

  void on_event(AudioEvent code) override {
    if (code != kTuneReady) return;
    std::vector<std::shared_ptr<Tune>> ready;
    {
      std::lock_guard lock(mutex_);
      ready.swap(prepared_);
    }
    for (std::shared_ptr<Tune>& tune : ready) {
      --preparing_;
      Slot& s = slots_[static_cast<size_t>(tune->channel)];
      // Closed (and perhaps opened again) while it was being made ready.
      if (!s.opened || s.generation != tune->generation) continue;
      s.ready = std::move(tune);
      if (std::exchange(s.play_when_ready, false)) start(s.ready);
    }
    device_.rest_when_quiet();
  }

  void finish() override {
    if (!worker_.joinable()) return;
    // Whatever sounds fades out, as at any stop, before the mixer lets go
    // of this hook.
    fade_out(0, kFinishFadeMs);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFinishFadeMs + 200);
    while (sounding_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Mix_HookMusic(nullptr, nullptr);  // returns once no callback is under way
    for (Slot& s : slots_) s.ready.reset();
    playing_.reset();
    next_.reset();
    {
      std::lock_guard lock(jobs_mutex_);
      stopping_ = true;
    }
    {
      std::lock_guard lock(mutex_);
      requests_ = {};
      prepared_.clear();
    }
    jobs_ready_.notify_all();
    // The worker ends after the last job, and a job that drops a tune adds
    // the job that takes it apart: every player is deleted by then.
    worker_.join();
    // A tune made ready just as the worker was told to stop.
    {
      std::lock_guard lock(mutex_);
      prepared_.clear();
    }
    for (std::function<void()>& job : jobs_) job();
    jobs_.clear();
    if (synth_) delete_fluid_synth(synth_);
    if (settings_) delete_fluid_settings(settings_);
    synth_ = nullptr;
    settings_ = nullptr;
  }

 private:
  // One tune made ready: its file in memory, its instruments loaded and
  // held, and a MIDI player on the one synthesiser. Whoever drops the last
  // reference, the worker takes it apart: that takes FluidSynth's lock.
  struct Tune {
    int channel = 0;
    unsigned generation = 0;
    std::vector<std::uint8_t> bytes;
    std::vector<MidiPreset> held;
    fluid_player_t* player = nullptr;
  };
  struct Slot {
    bool opened = false;
    bool play_when_ready = false;
    unsigned generation = 0;
    std::shared_ptr<Tune> ready;
  };
  // What the game's thread asks of the audio thread, taken at each buffer.
  struct Requests {
    std::shared_ptr<Tune> start;
    int stop_channel = -1;
    bool fade_out = false;
    int fade_delay_frames = 0;
    int fade_frames = 0;
  };

  std::shared_ptr<Tune> new_tune() {
    return std::shared_ptr<Tune>(new Tune, [this](Tune* tune) {
      ++releasing_;
      post_job([this, tune] {
        release(tune);
        delete tune;
        --releasing_;
        post_audio_event(kSoundFinished);  // the device may rest now
      });
    });
  }

  void start(const std::shared_ptr<Tune>& tune) {
    if (!tune->player) return;  // a file that cannot be played is silence
    device_.wake();
    sounding_ = true;
    std::lock_guard lock(mutex_);
    requests_.start = tune;
  }

  void post_job(std::function<void()> job) {
    {
      std::lock_guard lock(jobs_mutex_);
      jobs_.push_back(std::move(job));
    }
    jobs_ready_.notify_one();
  }

  // --- The worker ---

  void work() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock lock(jobs_mutex_);
        jobs_ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job();
    }
  }

  bool stopping() {
    std::lock_guard lock(jobs_mutex_);
    return stopping_;
  }

  void start_synth() {
    if (std::exchange(synth_tried_, true)) return;
    settings_ = new_tune_settings(rate_);
    if (!settings_) return;
    fluid_synth_t* synth = new_fluid_synth(settings_);
    if (!synth) return;
    sfont_id_ = fluid_synth_sfload(synth, soundfont_.c_str(), 0);
    if (sfont_id_ == FLUID_FAILED) {
      delete_fluid_synth(synth);
      return;
    }
    synth_ = synth;
    std::lock_guard lock(mutex_);
    synth_up_ = synth;
  }

  std::shared_ptr<Tune> prepare(int channel, const std::string& path) {
    std::shared_ptr<Tune> tune = new_tune();
    tune->channel = channel;
    if (stopping()) return tune;  // the program is ending
    tune->bytes = read_file(path);
    if (tune->bytes.empty()) return tune;  // silence
    start_synth();
    if (!synth_) return tune;  // no soundfont: silence too
    const MidiInstruments instruments = instruments_played(tune->bytes);
    // Loading goes on while the previous tune fades out: its last notes
    // may wait a moment for FluidSynth's lock, but they are on their way
    // to silence, and the new tune comes that much sooner.
    tune->held = hold_instruments(synth_, sfont_id_, instruments);
    wait_for_quiet();
    start_channels(synth_, sfont_id_, instruments.on_first_program);
    fluid_player_t* player = new_fluid_player(synth_);
    if (player && fluid_player_add_mem(player, tune->bytes.data(), tune->bytes.size()) == FLUID_OK) {
      tune->player = player;
    } else if (player) {
      delete_fluid_player(player);
    }
    return tune;
  }

  void wait_for_quiet() {
    const auto until = std::chrono::steady_clock::now() + kQuietWait;
    while (tune_playing_ && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  void release(Tune* tune) {
    if (tune->player) delete_fluid_player(tune->player);
    tune->player = nullptr;
    for (const MidiPreset& p : tune->held) fluid_synth_unpin_preset(synth_, sfont_id_, p.bank, p.program);
    tune->held.clear();
  }

  // --- The audio thread ---

  static void hook(void* self, Uint8* stream, int len) {
    // The mixer's format: 16-bit stereo, four bytes a frame.
    static_cast<FluidTunes*>(self)->render(reinterpret_cast<Sint16*>(stream), len / 4);
  }

  void render(Sint16* out, int frames) {
    take_requests();
    if (!synth_now_ || !tail_) return;  // the mixer cleared the buffer: silence
    fluid_synth_write_s16(synth_now_, frames, out, 0, 2, out, 1, 2);
    apply_fade(out, frames);
    after_buffer();
  }

  void take_requests() {
    Requests asked;
    {
      std::unique_lock lock(mutex_, std::try_to_lock);
      if (!lock.owns_lock()) return;  // the next buffer, rather than wait here
      asked = std::exchange(requests_, {});
      if (!synth_now_) synth_now_ = synth_up_;
    }
    if (asked.stop_channel >= 0) {
      if (playing_ && playing_->channel == asked.stop_channel) begin_fade(0, rate_ * kCloseFadeMs / 1000);
      if (next_ && next_->channel == asked.stop_channel) next_.reset();
    }
    if (asked.start && !farewell_) {
      next_ = std::move(asked.start);
      // A tune asked for while another sounds waits for that one's fade.
      if (playing_ && !fading()) begin_fade(0, rate_ * kCloseFadeMs / 1000);
    }
    if (asked.fade_out) {
      farewell_ = true;
      next_.reset();
      if (tail_) begin_fade(asked.fade_delay_frames, asked.fade_frames);
    }
    if (!tail_ && next_ && synth_now_) begin_tune();
    const bool now_sounding = tail_ || next_;
    if (sounding_.exchange(now_sounding) && !now_sounding) post_audio_event(kSoundFinished);
  }

  bool fading() const { return fade_frames_ > 0; }

  // A fade already under way that ends sooner is kept.
  void begin_fade(int delay, int frames) {
    if (fading() && fade_delay_ + fade_frames_ - fade_done_ <= delay + frames) return;
    fade_delay_ = delay;
    fade_frames_ = frames;
    fade_done_ = 0;
  }

  void begin_tune() {
    playing_ = std::move(next_);
    fluid_player_play(playing_->player);
    tune_playing_ = true;
    tail_ = true;
  }

  void apply_fade(Sint16* out, int frames) {
    if (!fading()) return;
    for (int i = 0; i < frames; ++i, ++fade_done_) {
      const int into = fade_done_ - fade_delay_;
      if (into < 0) continue;
      const float gain =
          into >= fade_frames_ ? 0.0f : 1.0f - static_cast<float>(into) / static_cast<float>(fade_frames_);
      out[2 * i] = static_cast<Sint16>(static_cast<float>(out[2 * i]) * gain);
      out[2 * i + 1] = static_cast<Sint16>(static_cast<float>(out[2 * i + 1]) * gain);
    }
  }

  void after_buffer() {
    if (fading() && fade_done_ >= fade_delay_ + fade_frames_) {
      // Faded out: everything stops now, and the next tune may begin.
      fade_frames_ = 0;
      fluid_synth_all_sounds_off(synth_now_, -1);
      stop_playing();
      tail_ = false;
      if (next_) begin_tune();
    } else if (playing_ && fluid_player_get_status(playing_->player) == FLUID_PLAYER_DONE &&
               fluid_synth_get_active_voice_count(synth_now_) == 0) {
      // The file ended before its time: silence until the next tune.
      stop_playing();
      tail_ = false;
    }
    const bool now_sounding = tail_ || next_;
    if (sounding_.exchange(now_sounding) && !now_sounding) post_audio_event(kSoundFinished);
  }

  void stop_playing() {
    if (!playing_) return;
    fluid_player_stop(playing_->player);
    tune_playing_ = false;
    playing_.reset();  // if nobody else holds it, the worker takes it apart
  }

  AudioDevice& device_;
  const int rate_;
  const std::string soundfont_;

  // The game's thread only.
  std::array<Slot, kChannels> slots_;
  int preparing_ = 0;

  // The worker's queue: whoever drops the last reference to a tune takes
  // this lock, whatever else it holds.
  std::mutex jobs_mutex_;
  std::condition_variable jobs_ready_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;

  // Under mutex_.
  std::mutex mutex_;
  Requests requests_;
  std::vector<std::shared_ptr<Tune>> prepared_;
  fluid_synth_t* synth_up_ = nullptr;  // handed to the audio thread

  // The worker only (and finish() once the worker has ended).
  fluid_settings_t* settings_ = nullptr;
  bool synth_tried_ = false;
  fluid_synth_t* synth_ = nullptr;
  int sfont_id_ = -1;

  // The audio thread only.
  fluid_synth_t* synth_now_ = nullptr;
  std::shared_ptr<Tune> playing_;
  std::shared_ptr<Tune> next_;
  bool tail_ = false;  // the synthesiser has been playing and may still sound
  bool farewell_ = false;
  int fade_delay_ = 0;
  int fade_frames_ = 0;
  int fade_done_ = 0;

  // Read anywhere.
  std::atomic<bool> sounding_{false};
  std::atomic<bool> tune_playing_{false};
  std::atomic<int> releasing_{0};

  std::thread worker_;
};

}  // namespace

std::unique_ptr<Tunes> make_tunes(AudioDevice& device, int rate) {
  std::string soundfont;
  {
    // FluidSynth knows the system's default soundfont.
    fluid_settings_t* settings = new_fluid_settings();
    char* synth_default = nullptr;
    if (settings) fluid_settings_dupstr(settings, "synth.default-soundfont", &synth_default);
    for (const std::string& candidate : soundfont_candidates(SDL_getenv("SDL_SOUNDFONTS"), synth_default)) {
      if (readable(candidate)) {
        soundfont = candidate;
        break;
      }
    }
    fluid_free(synth_default);
    if (settings) delete_fluid_settings(settings);
  }
  // Without a soundfont FluidSynth plays nothing: the tunes stay off.
  if (soundfont.empty()) return nullptr;
  return std::make_unique<FluidTunes>(device, rate, std::move(soundfont));
}

}  // namespace tramberla::sdl
