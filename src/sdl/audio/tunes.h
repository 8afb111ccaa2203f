// What the mixer needs of whatever plays the tunes: the mixer owns the 53
// players and the sound effects, a Tunes plays the MIDI files of the
// players bound to one. Tunes are made ready off the game's thread; the
// game's thread never waits for a file or a synthesiser.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>

namespace tramberla::sdl {

// The audio threads and workers tell the game's thread with an SDL event of
// one registered type; its code says what happened.
enum AudioEvent {
  kSoundFinished = 1,  // a mixer channel or a tune fell silent
  kQuietCheck,         // time to see whether the device can rest
  kFarewellFade,       // the farewell's last stretch begins
  kTuneReady,          // a tune was made ready, or the synthesiser is up
};
Uint32 audio_event_type();
void post_audio_event(AudioEvent code);

// The device the mixer plays on: it rests (parked) while nothing sounds.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Before anything is to sound.
  virtual void wake() = 0;
  // When something may have fallen silent: the device rests a little later
  // if everything stayed quiet.
  virtual void rest_when_quiet() = 0;
};

// How the tunes are played, if at all.
struct TuneSynth {
  // Tunes can be played at all; otherwise they stay silent.
  bool available = false;
  // The General MIDI soundfont that FluidSynth plays them with, into the
  // mixer's own output; empty when a synthesiser outside the mixer plays
  // them (Windows' own).
  std::string soundfont;
};

class Tunes {
 public:
  virtual ~Tunes() = default;
  virtual TuneSynth describe() const = 0;
  // Once the mixer's device is open.
  virtual void hook_into_mixer() = 0;
  // The player `channel` opens `path`: the tune is made ready in the
  // background. Opening an open player changes nothing.
  virtual void open(int channel, const std::string& path) = 0;
  // Starts the tune from its beginning, or as soon as it is ready.
  virtual void play(int channel) = 0;
  // Stops it with a short fade and lets go of it.
  virtual void close(int channel) = 0;
  // Whether anything of the tunes can still be heard.
  virtual bool sounding() const = 0;
  // Whether something is still being made ready or taken apart.
  virtual bool busy() const = 0;
  // What sounds goes on for `delay_ms`, then fades out over `fade_ms`; no
  // tune starts any more.
  virtual void fade_out(int delay_ms, int fade_ms) = 0;
  virtual void on_event(AudioEvent code) = 0;
  // The end of the program: a short fade of what sounds, then everything
  // stops and is freed before the device closes.
  virtual void finish() = 0;
};

// The tunes of this build: FluidSynth with a General MIDI soundfont into
// the mixer's output, or the system's own MIDI synthesiser through the
// mixer's music stream. Null when tunes cannot be played at all.
std::unique_ptr<Tunes> make_tunes(AudioDevice& device, int rate);

}  // namespace tramberla::sdl
