// The 53 media players on SDL2_mixer: one mixer channel per player for the
// sound effects, the mixer's single music stream for the MIDI tunes. Sound
// is a nicety: whatever fails (no device, no file, no synthesiser) is
// silence.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "base/platform.h"
#include "sdl/sdl_handles.h"
#include "sdl/system.h"

namespace tramberla::sdl {

class MixerPlayer : public MediaPlayer {
 public:
  MixerPlayer();
  ~MixerPlayer() override;
  MixerPlayer(const MixerPlayer&) = delete;
  MixerPlayer& operator=(const MixerPlayer&) = delete;

  void set_file(int channel, const std::string& path) override;
  void command(int channel, std::string_view command) override;

  bool has_device() const { return available_; }

  // The device is opened once and parked while there is nothing to hear: a
  // running device wakes the audio thread dozens of times a second, and
  // opening it again would cost the game's thread a stall every time. The
  // mixer announces finished sounds with this event; the event loop hands
  // it back here, on the game's thread, to park the device a little later
  // if everything stayed quiet, and to let go of what finished fading.
  Uint32 event_type() const { return event_type_; }
  void on_event(const SDL_Event& event);
  // The program ends `ms` from now: whatever sounds fades out so as to fall
  // silent just then (the farewell fanfare is longer than the time the exit
  // leaves it). Later calls change nothing.
  void fade_out_within(int ms);
  // How the tunes are played, if at all.
  const TuneSynth& tune_synth() const { return tunes_; }

 private:
  struct Player {
    std::string path;
    bool opened = false;
    ChunkPtr chunk;
    MusicPtr music;
    // A tune being loaded on a worker thread (a General MIDI soundfont
    // takes a second to load; the game must not stall for it), and whether
    // it should start as soon as it is there.
    struct Load {
      std::string path;
      Mix_Music* music = nullptr;
      std::atomic<bool> done{false};
    };
    std::shared_ptr<Load> loading;
    bool play_when_loaded = false;
  };
  void start_loading(Player& p);
  void finish_loading(Player& p);
  void open(Player& p);
  void play(int channel, Player& p);
  void close(int channel, Player& p);
  void start_music(Mix_Music* music);
  void fade_channel(int channel, int delay_ms, int fade_ms);
  void release_faded();
  void park();
  void wake_device();
  void park_when_quiet();
  void free_later(MusicPtr music);
  bool idle() const;

  bool available_ = false;  // a device could be opened
  SDL_AudioDeviceID device_ = 0;
  bool parked_ = false;
  bool farewell_ = false;
  int farewell_music_fade_ms_ = 0;
  int rate_ = 44100;
  bool check_pending_ = false;
  Uint32 event_type_ = 0;
  TuneSynth tunes_;
  std::array<Player, kChannels> players_;
  Mix_Music* playing_music_ = nullptr;
  // A closed tune fading out, freed once it is silent; and the tune asked
  // to play meanwhile (the mixer would wait for the fade on our thread).
  MusicPtr fading_music_;
  Mix_Music* music_after_fade_ = nullptr;
};

bool is_tune(std::string_view path);

}  // namespace tramberla::sdl
