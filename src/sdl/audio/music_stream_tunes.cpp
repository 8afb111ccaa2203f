#include "sdl/audio/music_stream_tunes.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace tramberla::sdl {
namespace {

void music_finished() { post_audio_event(kSoundFinished); }

Uint32 farewell_timer(Uint32, void*) {
  post_audio_event(kFarewellFade);
  return 0;
}

}  // namespace

void MusicStreamTunes::hook_into_mixer() { Mix_HookMusicFinished(music_finished); }

void MusicStreamTunes::open(int channel, const std::string& path) {
  Player& p = players_[static_cast<size_t>(channel)];
  if (p.opened) return;
  p.opened = true;
  if (p.tune.music || p.readying) return;
  p.readying = make_ready(channel, path);
}

void MusicStreamTunes::play(int channel) {
  Player& p = players_[static_cast<size_t>(channel)];
  if (!p.opened) return;
  if (p.tune.music) {
    start_music(p.tune.music.get());
  } else if (p.readying) {
    p.play_when_ready = true;
  }
}

void MusicStreamTunes::close(int channel) {
  Player& p = players_[static_cast<size_t>(channel)];
  p.opened = false;
  p.play_when_ready = false;
  if (p.readying && disown(channel)) p.readying = false;
  if (!p.tune.music) return;
  // Waiting for a fade to end, it would start after being freed.
  if (music_after_fade_ == p.tune.music.get()) music_after_fade_ = nullptr;
  if (playing_ == p.tune.music.get()) {
    playing_ = nullptr;
    if (Mix_PlayingMusic() && !fading_.music && Mix_FadeOutMusic(kMusicFadeMs)) {
      fading_ = std::move(p.tune);
      return;
    }
    Mix_HaltMusic();
  }
  let_go(std::exchange(p.tune, {}));
}

bool MusicStreamTunes::sounding() const { return Mix_PlayingMusic() != 0; }

void MusicStreamTunes::fade_out(int delay_ms, int fade_ms) {
  if (!playing_ || !Mix_PlayingMusic()) return;
  // The mixer fades tunes only from now on: this one waits its turn on a
  // timer.
  farewell_fade_ms_ = fade_ms;
  SDL_AddTimer(static_cast<Uint32>(std::max(delay_ms, 1)), farewell_timer, nullptr);
}

void MusicStreamTunes::on_event(AudioEvent code) {
  if (code == kSoundFinished) {
    // What a close left fading goes once it is silent; a tune asked for
    // meanwhile starts now.
    if (fading_.music && !Mix_PlayingMusic()) {
      let_go(std::exchange(fading_, {}));
      if (Mix_Music* next = std::exchange(music_after_fade_, nullptr)) start_music(next);
    }
  } else if (code == kFarewellFade) {
    if (playing_ && Mix_PlayingMusic()) Mix_FadeOutMusic(farewell_fade_ms_);
  }
}

void MusicStreamTunes::finish() {
  if (finished_) return;
  finished_ = true;
  Mix_HaltMusic();
  playing_ = nullptr;
  music_after_fade_ = nullptr;
  for (Player& p : players_) p.tune = {};
  fading_ = {};
}

void MusicStreamTunes::ready(int channel, StreamTune tune) {
  Player& p = players_[static_cast<size_t>(channel)];
  p.readying = false;
  const bool play = std::exchange(p.play_when_ready, false);
  // Closed while it was on its way: nobody wants it any more.
  if (!p.opened || !tune.music) {
    let_go(std::move(tune));
    return;
  }
  p.tune = std::move(tune);
  if (play) start_music(p.tune.music.get());
}

void MusicStreamTunes::start_music(Mix_Music* music) {
  if (fading_.music) {
    music_after_fade_ = music;  // the mixer would wait for the fade on our thread
    return;
  }
  device_.wake();
  if (Mix_PlayMusic(music, 0) == 0) playing_ = music;
}

}  // namespace tramberla::sdl
