// The 53 media players on SDL2_mixer: one mixer channel per player for the
// sound effects; the tunes go to a Tunes (tunes.h). Sound is a nicety:
// whatever fails (no device, no file, no synthesiser) is silence.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "sdl/audio/tunes.h"
#include "sdl/system/sdl_handles.h"

namespace tramberla::sdl {

class MixerPlayer : public MediaPlayer, private AudioDevice {
 public:
  // Opening the device takes a while (the sound server answers, the mixer
  // starts its thread): the game opens it once its first frame is on the
  // screen, and what was asked before sounds then.
  enum class Opening { now, later };
  explicit MixerPlayer(Opening when = Opening::now);
  ~MixerPlayer() override;
  MixerPlayer(const MixerPlayer&) = delete;
  MixerPlayer& operator=(const MixerPlayer&) = delete;

  void open_device();

  void set_file(int channel, const std::string& path) override;
  void command(int channel, std::string_view command) override;

  bool has_device() const { return available_; }

  // The device is opened once and parked while there is nothing to hear: a
  // running device wakes the audio thread dozens of times a second, and
  // opening it again would cost the game's thread a stall every time. The
  // mixer and the tunes announce what happened with an audio event
  // (tunes.h); the event loop hands it back here, on the game's thread.
  void on_event(const SDL_Event& event);
  // The program ends `ms` from now: whatever sounds fades out so as to fall
  // silent just then (the farewell fanfare is longer than the time the exit
  // leaves it). Later calls change nothing.
  void fade_out_within(int ms);
  // How the tunes are played, if at all.
  TuneSynth tune_synth() const { return tunes_ ? tunes_->describe() : TuneSynth{}; }
  // Whether a tune can be heard now.
  bool tune_sounding() const { return tunes_ && tunes_->sounding(); }

 private:
  struct Player {
    std::string path;
    bool opened = false;
    bool play_asked = false;  // before the device was open
    // The sound's file as read at "Open", and its samples made from it for
    // the mixer (several times larger): made again at each "Play" after
    // they went with the end of the sound.
    std::string file;
    ChunkPtr chunk;
  };
  void open(int channel, Player& p);
  void play(int channel, Player& p);
  void close(int channel, Player& p);
  void fade_channel(int channel, int delay_ms, int fade_ms);
  void release_faded();
  void park();
  void wake() override;
  void rest_when_quiet() override;
  bool idle() const;

  bool device_opened_ = false;  // tried to
  bool available_ = false;      // and it could be opened
  SDL_AudioDeviceID device_ = 0;
  bool parked_ = false;
  bool farewell_ = false;
  int rate_ = 44100;
  bool check_pending_ = false;
  std::array<Player, kChannels> players_;
  std::unique_ptr<Tunes> tunes_;
  std::set<std::string> warned_;  // sound files said to be no sound
};

bool is_tune(std::string_view path);

}  // namespace tramberla::sdl
