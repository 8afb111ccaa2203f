#include "sdl/sdl_audio.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tramberla::sdl {

bool is_tune(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ext(path.substr(path.size() - 4));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mid";
}

namespace {

enum EventCode { kSoundFinished = 1, kQuietCheck = 2, kTuneLoaded = 3, kFarewellMusic = 4 };
constexpr Uint32 kQuietMs = 2000;
// Every stop is a fade this short: long enough that the wave does not jump
// (a click), short enough to be heard as a stop. Tunes fade in the mixer's
// own steps, one audio buffer each, so theirs spans a few buffers.
constexpr int kFadeMs = 12;
constexpr int kMusicFadeMs = 80;
// The farewell sounds until the program ends and fades out over its last
// stretch, instead of being stopped in the middle of a phrase.
constexpr int kFarewellFadeMs = 700;
constexpr int kRate = 44100;
Uint32 g_event_type = 0;

void push(int code) {
  SDL_Event e{};
  e.type = g_event_type;
  e.user.code = code;
  SDL_PushEvent(&e);
}

// Called by the mixer, on its own thread.
void sound_finished(int) { push(kSoundFinished); }
void music_finished() { push(kSoundFinished); }
Uint32 quiet_check(Uint32, void*) {
  push(kQuietCheck);
  return 0;
}
Uint32 farewell_music(Uint32, void*) {
  push(kFarewellMusic);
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
}

// Tunes are freed off the game's thread: a synthesiser with its soundfont
// takes tens of milliseconds to take apart.
std::atomic<int> g_freeing{0};
void free_music_later(MusicPtr music) {
  if (!music) return;
  ++g_freeing;
  SDL_Thread* thread = SDL_CreateThread(
      [](void* data) -> int {
        Mix_FreeMusic(static_cast<Mix_Music*>(data));
        --g_freeing;
        return 0;
      },
      "tramberla-free", music.get());
  if (!thread) {
    --g_freeing;
    return;  // freed here after all
  }
  music.release();
  SDL_DetachThread(thread);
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
  // these only under that lock, and only once it is registered.
  f.delay = rate_ * delay_ms / 1000;
  f.frames = std::max(rate_ * fade_ms / 1000, 1);
  f.done = 0;
  Mix_UnregisterEffect(channel, fade_effect);
  Mix_RegisterEffect(channel, fade_effect, nullptr, nullptr);
  Mix_ExpireChannel(channel, delay_ms + fade_ms + 5);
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
  if (playing_music_ && Mix_PlayingMusic()) {
    // The mixer fades tunes only from now on: this one waits its turn on a
    // timer, like the quiet check.
    farewell_music_fade_ms_ = fade_ms;
    SDL_AddTimer(static_cast<Uint32>(std::max(ms - fade_ms, 1)), farewell_music, nullptr);
  }
}

MixerPlayer::MixerPlayer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  tunes_ = prepare_tune_synth();
  if (g_event_type == 0) g_event_type = SDL_RegisterEvents(1);
  event_type_ = g_event_type;
  Mix_Init(MIX_INIT_MID);
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  available_ = true;
  Mix_AllocateChannels(static_cast<int>(players_.size()));
  Mix_ChannelFinished(sound_finished);
  Mix_HookMusicFinished(music_finished);
  int rate = kRate, channels = 2;
  Uint16 format = AUDIO_S16SYS;
  Mix_QuerySpec(&rate, &format, &channels);
  rate_ = rate;
  for (Fade& f : g_fades) f.channels = channels;
  device_ = mixer_device();
  park();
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

void MixerPlayer::wake_device() {
  if (!parked_) return;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
  parked_ = false;
}

void MixerPlayer::park_when_quiet() {
  if (!check_pending_) check_pending_ = SDL_AddTimer(kQuietMs, quiet_check, nullptr) != 0;
}

// Freeing a tune takes the mixer's lock: the device has to be awake for it.
void MixerPlayer::free_later(MusicPtr music) {
  if (!music) return;
  wake_device();
  free_music_later(std::move(music));
  park_when_quiet();
}

bool MixerPlayer::idle() const { return Mix_Playing(-1) == 0 && !Mix_PlayingMusic(); }

void MixerPlayer::on_event(const SDL_Event& event) {
  if (event.type != event_type_ || !available_) return;
  if (event.user.code == kTuneLoaded) {
    for (Player& p : players_) finish_loading(p);
  } else if (event.user.code == kSoundFinished) {
    release_faded();
    if (idle()) park_when_quiet();
  } else if (event.user.code == kFarewellMusic) {
    if (playing_music_ && Mix_PlayingMusic()) Mix_FadeOutMusic(farewell_music_fade_ms_);
  } else if (event.user.code == kQuietCheck) {
    check_pending_ = false;
    if (!idle()) return;
    if (g_freeing > 0) {
      park_when_quiet();  // a tune is still being taken apart
    } else {
      park();
    }
  }
}

// What a "Close" left fading is let go once it is silent; a tune asked for
// during a tune's fade starts now.
void MixerPlayer::release_faded() {
  for (size_t c = 0; c < players_.size(); ++c) {
    Player& p = players_[c];
    if (!p.opened && p.chunk && Mix_Playing(static_cast<int>(c)) == 0) p.chunk.reset();
  }
  if (fading_music_ && !Mix_PlayingMusic()) {
    free_later(std::move(fading_music_));
    if (Mix_Music* next = std::exchange(music_after_fade_, nullptr)) start_music(next);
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
    if (playing_music_ && Mix_PlayingMusic()) Mix_FadeOutMusic(kMusicFadeMs);
    const Uint64 until = SDL_GetTicks64() + kMusicFadeMs + 200;
    while (!idle() && SDL_GetTicks64() < until) SDL_Delay(5);
  }
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (Player& p : players_) {
    if (p.loading) {
      // A tune still loading cannot be abandoned: its thread would find the
      // mixer gone.
      while (!p.loading->done) SDL_Delay(5);
      Mix_FreeMusic(p.loading->music);
    }
    p.chunk.reset();
    p.music.reset();
  }
  fading_music_.reset();
  while (g_freeing > 0) SDL_Delay(5);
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
  if (!available_ || channel < 0 || channel >= static_cast<int>(players_.size())) return;
  Player& p = players_[channel];
  if (command == "Open") {
    open(p);
  } else if (command == "Prev") {
    // Rewinding a closed player does nothing; an open one starts over on
    // the next Play, which restarts the channel anyway.
  } else if (command == "Play") {
    play(channel, p);
  } else if (command == "Close") {
    close(channel, p);
  }
}

void MixerPlayer::open(Player& p) {
  p.opened = true;
  if (p.chunk || p.music || p.path.empty()) return;
  if (is_tune(p.path)) {
    start_loading(p);
  } else {
    p.chunk.reset(Mix_LoadWAV(p.path.c_str()));
  }
}

void MixerPlayer::play(int channel, Player& p) {
  if (!p.opened) return;
  if (p.chunk) {
    // Playing on its own channel cuts off only this player's earlier sound.
    wake_device();
    Mix_PlayChannel(channel, p.chunk.get(), 0);
  } else if (p.music) {
    start_music(p.music.get());
  } else if (p.loading) {
    p.play_when_loaded = true;
  }
}

void MixerPlayer::start_loading(Player& p) {
  if (!tunes_.available || p.loading) return;
  auto load = std::make_shared<Player::Load>();
  load->path = p.path;
  // An SDL thread rather than a standard one, so that SDL frees what it keeps
  // per thread when the loader ends.
  auto* handoff = new std::shared_ptr<Player::Load>(load);
  SDL_Thread* thread = SDL_CreateThread(
      [](void* data) -> int {
        std::unique_ptr<std::shared_ptr<Player::Load>> mine(static_cast<std::shared_ptr<Player::Load>*>(data));
        Player::Load& l = **mine;
        l.music = Mix_LoadMUS(l.path.c_str());
        l.done = true;
        push(kTuneLoaded);
        return 0;
      },
      "tramberla-tune", handoff);
  if (!thread) {
    delete handoff;
    return;
  }
  SDL_DetachThread(thread);
  p.loading = std::move(load);
}

// On the game's thread, once a loader has announced a loaded tune.
void MixerPlayer::finish_loading(Player& p) {
  if (!p.loading || !p.loading->done) return;
  MusicPtr music(p.loading->music);
  p.loading.reset();
  const bool play = p.play_when_loaded;
  p.play_when_loaded = false;
  // Closed while it was loading: nobody wants it any more.
  if (!p.opened || !music) {
    free_later(std::move(music));
    return;
  }
  p.music = std::move(music);
  if (play) start_music(p.music.get());
}

void MixerPlayer::start_music(Mix_Music* music) {
  if (fading_music_) {
    music_after_fade_ = music;
    return;
  }
  wake_device();
  if (Mix_PlayMusic(music, 0) == 0) playing_music_ = music;
}

void MixerPlayer::close(int channel, Player& p) {
  const bool was_open = std::exchange(p.opened, false);
  p.play_when_loaded = false;
  if (p.chunk && available_ && Mix_Playing(channel)) {
    // The sound fades out (once); its samples go when the channel is silent.
    if (was_open) fade_channel(channel, 0, kFadeMs);
  } else {
    p.chunk.reset();
  }
  if (p.music) {
    if (music_after_fade_ == p.music.get()) music_after_fade_ = nullptr;
    if (playing_music_ == p.music.get()) {
      playing_music_ = nullptr;
      if (Mix_PlayingMusic() && !fading_music_ && Mix_FadeOutMusic(kMusicFadeMs)) {
        fading_music_ = std::move(p.music);
        return;
      }
      Mix_HaltMusic();
    }
    free_later(std::move(p.music));
  }
}

}  // namespace tramberla::sdl
