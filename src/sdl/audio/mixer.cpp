#include "sdl/audio/mixer.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "base/fatal_error.h"
#include "sdl/audio/final_mix.h"
#include "sdl/system/game_file.h"
#include "sdl/system/system.h"

namespace tramberla::sdl {

bool is_tune(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ext(path.substr(path.size() - 4));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mid";
}

Uint32 audio_event_type() {
  static const Uint32 type = SDL_RegisterEvents(1);
  return type;
}

void post_audio_event(AudioEvent code) {
  SDL_Event e{};
  e.type = audio_event_type();
  e.user.code = code;
  SDL_PushEvent(&e);
}

namespace {

// A sound file's bytes; empty when it cannot be read (the sound is then
// silent, as it is when the mixer cannot decode it). `problem` says why a
// file that is there holds no sound.
std::string read_sound(const std::string& path, std::string& problem) {
  std::string bytes;
  SDL_RWops* rw = open_game_file(path);
  if (!rw) return bytes;  // a missing sound is silence and nothing else
  // No sound of the game comes near this; a larger file is no sound.
  constexpr Sint64 kMostBytes = Sint64{64} << 20;
  const Sint64 size = SDL_RWsize(rw);
  if (size > 0 && size <= kMostBytes) {
    bytes.resize(static_cast<std::size_t>(size));
    bytes.resize(SDL_RWread(rw, bytes.data(), 1, bytes.size()));
  }
  SDL_RWclose(rw);
  if (size == 0) problem = "il file è vuoto";
  if (size > kMostBytes) problem = "il file è troppo grande (oltre 64 MB)";
  return bytes;
}

// The mixer's samples of a sound file in memory.
ChunkPtr samples(const std::string& file) {
  if (file.empty()) return nullptr;
  return ChunkPtr(Mix_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1));
}

constexpr Uint32 kQuietMs = 2000;
// Every stop is a fade this short: long enough that the wave does not jump
// (a click), short enough to be heard as a stop.
constexpr int kFadeMs = 12;
// The farewell sounds until the program ends and fades out over its last
// stretch, instead of being stopped in the middle of a phrase.
constexpr int kFarewellFadeMs = 700;
// The end of the program fades what still sounds over this long.
constexpr int kFinishFadeMs = 80;
constexpr int kRate = 44100;

// Called by the mixer, on its own thread.
void sound_finished(int) { post_audio_event(kSoundFinished); }
Uint32 quiet_check(Uint32, void*) {
  post_audio_event(kQuietCheck);
  return 0;
}

// The fade of one channel, run by the mixer on the channel's samples before
// they are mixed: full for `delay` frames, a straight ramp down to silence
// over `frames`, then silence until the channel expires.
struct Fade {
  int delay = 0;
  int frames = 0;
  int done = 0;  // frames already past
  int channels = 2;
  bool over = false;  // silent, and the channel let go
};
std::array<Fade, kChannels> g_fades;

void fade_effect(int channel, void* stream, int len, void*) {
  Fade& f = g_fades[static_cast<size_t>(channel)];
  auto* samples = static_cast<Sint16*>(stream);
  const int frames = len / (2 * f.channels);
  for (int i = 0; i < frames; ++i, ++f.done) {
    const int into = f.done - f.delay;
    if (into < 0) continue;
    const float gain = into >= f.frames ? 0.0f : 1.0f - static_cast<float>(into) / static_cast<float>(f.frames);
    for (int c = 0; c < f.channels; ++c) {
      Sint16& s = samples[i * f.channels + c];
      s = static_cast<Sint16>(static_cast<float>(s) * gain);
    }
  }
  // The channel ends once its ramp has been played, counted in the stream's
  // own frames: an expiry set on the clock when the fade began would cut the
  // ramp short whenever the audio thread runs late (a busy machine), and the
  // stop would click. Expired at the next buffer, as the mixer cannot stop a
  // channel from inside its own effect.
  if (!f.over && f.done >= f.delay + f.frames) {
    f.over = true;
    Mix_ExpireChannel(channel, 1);
  }
}

// The last step of every buffer, on the audio thread. Made anew each time
// the device opens, for its rate; touched by the audio thread only while the
// device is open.
std::unique_ptr<FinalMix> g_final_mix;
int g_mix_channels = 2;
void final_mix(void* channels, Uint8* stream, int len) {
  const int n = *static_cast<int*>(channels);
  g_final_mix->process(reinterpret_cast<Sint16*>(stream), len / (2 * n), n);
}

// The mixer opens its device through SDL but does not say which one it is;
// it is the one device of this program that plays.
SDL_AudioDeviceID mixer_device() {
  for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
    if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
  }
  return 0;
}

}  // namespace

void MixerPlayer::fade_channel(int channel, int delay_ms, int fade_ms) {
  Fade& f = g_fades[static_cast<size_t>(channel)];
  // The mixer takes its lock to register the effect; the audio thread reads
  // these only under that lock, and only while it is registered.
  Mix_UnregisterEffect(channel, fade_effect);
  f.delay = rate_ * delay_ms / 1000;
  f.frames = std::max(rate_ * fade_ms / 1000, 1);
  f.done = 0;
  f.over = false;
  Mix_RegisterEffect(channel, fade_effect, nullptr, nullptr);
}

void MixerPlayer::fade_out_within(int ms) {
  if (!available_ || farewell_) return;
  farewell_ = true;
  const int fade_ms = std::min(ms, kFarewellFadeMs);
  for (size_t c = 0; c < players_.size(); ++c) {
    if (!players_[c].opened || !Mix_Playing(static_cast<int>(c))) continue;
    // Closed, as far as the end of the program is concerned: it is fading.
    players_[c].opened = false;
    fade_channel(static_cast<int>(c), ms - fade_ms, fade_ms);
  }
  if (tunes_) tunes_->fade_out(ms - fade_ms, fade_ms);
}

MixerPlayer::MixerPlayer(Opening when) {
  if (when == Opening::now) open_device();
}

void MixerPlayer::open_device() {
  if (std::exchange(device_opened_, true)) return;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  available_ = true;
  Mix_AllocateChannels(static_cast<int>(players_.size()));
  Mix_ChannelFinished(sound_finished);
  int rate = kRate, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  rate_ = rate;
  for (Fade& f : g_fades) f.channels = channels;
  Mix_Volume(-1, MIX_MAX_VOLUME / kMixHeadroom);
  g_mix_channels = channels;
  g_final_mix = std::make_unique<FinalMix>(rate);
  Mix_SetPostMix(final_mix, &g_mix_channels);
  device_ = mixer_device();
  park();
  // The tunes need 16-bit stereo, which the mixer converts to whatever the
  // device takes.
  tunes_ = make_tunes(*this, rate_);
  if (tunes_) tunes_->hook_into_mixer();
  // What was asked before the device was there.
  for (size_t c = 0; c < players_.size(); ++c) {
    Player& p = players_[c];
    if (!p.opened) continue;
    p.opened = false;
    open(static_cast<int>(c), p);
    if (std::exchange(p.play_asked, false)) play(static_cast<int>(c), p);
  }
}

// A paused SDL device still wakes its thread for every buffer, to write
// silence. Holding the device's lock as well parks that thread until the
// next sound: the idle game then costs no processor time at all. The lock
// is SDL's own recursive one, so the mixer's calls from this thread pass.
void MixerPlayer::park() {
  if (device_ == 0 || parked_) return;
  SDL_PauseAudioDevice(device_, 1);
  SDL_LockAudioDevice(device_);
  parked_ = true;
}

void MixerPlayer::wake() {
  if (!parked_) return;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
  parked_ = false;
}

void MixerPlayer::rest_when_quiet() {
  if (!check_pending_) check_pending_ = SDL_AddTimer(kQuietMs, quiet_check, nullptr) != 0;
}

bool MixerPlayer::idle() const { return Mix_Playing(-1) == 0 && !(tunes_ && tunes_->sounding()); }

void MixerPlayer::on_event(const SDL_Event& event) {
  if (event.type != audio_event_type() || !available_) return;
  const auto code = static_cast<AudioEvent>(event.user.code);
  if (tunes_) tunes_->on_event(code);
  if (code == kSoundFinished) {
    release_faded();
    if (idle()) rest_when_quiet();
  } else if (code == kQuietCheck) {
    check_pending_ = false;
    if (!idle()) return;
    if (tunes_ && tunes_->busy()) {
      rest_when_quiet();  // a tune is still being made ready or taken apart
    } else {
      park();
    }
  }
}

// What a "Close" left fading is let go once it is silent; an open sound
// that has ended keeps only its file.
void MixerPlayer::release_faded() {
  for (size_t c = 0; c < players_.size(); ++c) {
    Player& p = players_[c];
    if (p.chunk && Mix_Playing(static_cast<int>(c)) == 0 && (!p.opened || !p.file.empty())) p.chunk.reset();
  }
}

MixerPlayer::~MixerPlayer() {
  if (!available_) return;
  // The end of the program is a stop like any other: what still sounds
  // fades out before the device goes.
  if (parked_) {
    // Closing joins the audio thread, which must not wait for our lock.
    SDL_UnlockAudioDevice(device_);
    parked_ = false;
  } else {
    for (size_t c = 0; c < players_.size(); ++c) {
      if (Mix_Playing(static_cast<int>(c)) && players_[c].opened) close(static_cast<int>(c), players_[c]);
    }
    const Uint64 until = SDL_GetTicks64() + kFinishFadeMs + 200;
    while (Mix_Playing(-1) > 0 && SDL_GetTicks64() < until) SDL_Delay(5);
  }
  if (tunes_) tunes_->finish();
  Mix_HaltChannel(-1);
  for (Player& p : players_) p.chunk.reset();
  tunes_.reset();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerPlayer::set_file(int channel, const std::string& path) {
  if (channel < 0 || channel >= static_cast<int>(players_.size())) return;
  Player& p = players_[channel];
  if (p.path == path) return;
  close(channel, p);
  p.path = path;
}

void MixerPlayer::command(int channel, std::string_view command) {
  if (channel < 0 || channel >= static_cast<int>(players_.size())) return;
  Player& p = players_[channel];
  if (!device_opened_) {
    // Remembered for when the device opens.
    if (command == "Open") p.opened = true;
    if (command == "Play" && p.opened) p.play_asked = true;
    if (command == "Close") p.opened = p.play_asked = false;
    return;
  }
  if (!available_) return;
  if (command == "Open") {
    open(channel, p);
  } else if (command == "Prev") {
    // Rewinding a closed player does nothing; an open one starts over on
    // the next Play, which restarts the channel anyway.
  } else if (command == "Play") {
    play(channel, p);
  } else if (command == "Close") {
    close(channel, p);
  }
}

void MixerPlayer::open(int channel, Player& p) {
  if (p.opened) return;
  p.opened = true;
  if (p.path.empty()) return;
  if (is_tune(p.path)) {
    if (tunes_) tunes_->open(channel, p.path);
  } else if (!p.chunk) {
    // Read here, once: a "Play" later only converts what is in memory.
    std::string problem;
    p.file = read_sound(p.path, problem);
    p.chunk = samples(p.file);
    if (!p.chunk && !p.file.empty()) problem = "il file non contiene un suono leggibile";
    if (!p.chunk) p.file.clear();
    // The game goes on without the sound; whoever looks at the output
    // learns which file to mend, once.
    if (!problem.empty() && warned_.insert(p.path).second) {
      write_text("Tramberla: avviso: impossibile riprodurre il suono «" + shown_path(p.path) + "»: " + problem +
                     "; il gioco continua senza.\n",
                 true);
    }
  }
}

void MixerPlayer::play(int channel, Player& p) {
  if (!p.opened) return;
  if (!p.chunk && !p.file.empty()) p.chunk = samples(p.file);
  if (p.chunk) {
    // Playing on its own channel cuts off only this player's earlier sound.
    wake();
    Mix_PlayChannel(channel, p.chunk.get(), 0);
  } else if (is_tune(p.path) && tunes_) {
    tunes_->play(channel);
  }
}

void MixerPlayer::close(int channel, Player& p) {
  const bool was_open = std::exchange(p.opened, false);
  if (p.chunk && available_ && Mix_Playing(channel)) {
    // The sound fades out (once); its samples go when the channel is silent.
    if (was_open) fade_channel(channel, 0, kFadeMs);
  } else {
    p.chunk.reset();
  }
  p.file.clear();
  if (was_open && is_tune(p.path) && tunes_) tunes_->close(channel);
}

}  // namespace tramberla::sdl
