// The 53 media players on SDL2_mixer: one mixer channel per player for the
// sound effects, the mixer's single music stream for the MIDI tunes. Sound
// is a nicety: whatever fails (no device, no file, no soundfont) is silence.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "sdl/sdl_handles.h"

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

  // The device is open only while there is something to hear: a silent
  // open device still wakes the audio thread dozens of times a second.
  // The mixer announces finished sounds with this event; the event loop
  // hands it back here, on the game's thread, to close the device a little
  // later if everything stayed quiet.
  Uint32 event_type() const { return event_type_; }
  void on_event(const SDL_Event& event);
  // The soundfont the tunes are played with; empty when none was found.
  const std::string& soundfont() const { return soundfont_; }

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
  bool ensure_device();
  bool idle() const;

  bool available_ = false;  // a device could be opened
  bool open_ = false;       // and is open now
  bool check_pending_ = false;
  Uint32 event_type_ = 0;
  SDL_AudioSpec device_format_{};
  std::string soundfont_;
  std::array<Player, 53> players_;
  Mix_Music* playing_music_ = nullptr;
};

bool is_tune(std::string_view path);

}  // namespace tramberla::sdl
