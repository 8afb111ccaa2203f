#include "sdl/sdl_audio.h"

#include <unistd.h>

#include <cctype>

namespace tramberla::sdl {
namespace {

// General MIDI soundfonts that Debian's packages install, best first.
constexpr const char* kSoundfonts[] = {
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

}  // namespace

bool is_tune(std::string_view path) {
  if (path.size() < 4) return false;
  std::string ext(path.substr(path.size() - 4));
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".mid";
}

namespace {

enum EventCode { kSoundFinished = 1, kQuietCheck = 2, kTuneLoaded = 3 };
constexpr Uint32 kQuietMs = 2000;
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

}  // namespace

MixerPlayer::MixerPlayer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  // The player's own choice first, as SDL_mixer itself would take it.
  if (const char* chosen = SDL_getenv("SDL_SOUNDFONTS"); chosen && *chosen) soundfont_ = chosen;
  for (const char* sf : kSoundfonts) {
    if (!soundfont_.empty()) break;
    if (::access(sf, R_OK) == 0) soundfont_ = sf;
  }
  if (g_event_type == 0) g_event_type = SDL_RegisterEvents(1);
  event_type_ = g_event_type;
  Mix_Init(MIX_INIT_MID);
  available_ = ensure_device();
  if (!available_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerPlayer::ensure_device() {
  if (open_) return true;
  // Closing the mixer forgets the soundfont, so it is named on every open,
  // before the MIDI decoder can go looking for one of its own.
  if (!soundfont_.empty()) Mix_SetSoundFonts(soundfont_.c_str());
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return false;
  open_ = true;
  Mix_AllocateChannels(static_cast<int>(players_.size()));
  Mix_ChannelFinished(sound_finished);
  Mix_HookMusicFinished(music_finished);
  SDL_AudioSpec format{};
  int channels = 0;
  Mix_QuerySpec(&format.freq, &format.format, &channels);
  format.channels = static_cast<Uint8>(channels);
  if (device_format_.freq != 0 && (format.freq != device_format_.freq || format.format != device_format_.format ||
                                   format.channels != device_format_.channels)) {
    // Sounds are converted for the device when loaded: a device of another
    // kind needs them loaded again.
    for (Player& p : players_) p.chunk.reset();
  }
  device_format_ = format;
  return true;
}

bool MixerPlayer::idle() const {
  if (Mix_Playing(-1) > 0 || Mix_PlayingMusic()) return false;
  // A loaded tune keeps the device: closing the mixer would pull the MIDI
  // decoder from under it.
  for (const Player& p : players_) {
    if (p.music || p.loading) return false;
  }
  return true;
}

void MixerPlayer::on_event(const SDL_Event& event) {
  if (event.type != event_type_ || !open_) return;
  if (event.user.code == kTuneLoaded) {
    for (Player& p : players_) finish_loading(p);
  } else if (event.user.code == kSoundFinished) {
    if (!check_pending_ && idle()) check_pending_ = SDL_AddTimer(kQuietMs, quiet_check, nullptr) != 0;
  } else if (event.user.code == kQuietCheck) {
    check_pending_ = false;
    if (idle()) {
      Mix_CloseAudio();
      open_ = false;
    }
  }
}

MixerPlayer::~MixerPlayer() {
  if (!available_) return;
  if (open_) {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
  }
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
  if (open_) Mix_CloseAudio();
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
  if (p.chunk || p.music || p.path.empty() || !ensure_device()) return;
  if (is_tune(p.path)) {
    start_loading(p);
  } else {
    p.chunk.reset(Mix_LoadWAV(p.path.c_str()));
  }
}

void MixerPlayer::play(int channel, Player& p) {
  if (!p.opened || !ensure_device()) return;
  // After a device of another kind the sound is loaded again.
  if (!p.chunk && !p.music) open(p);
  if (p.chunk) {
    // Playing on its own channel cuts off only this player's earlier sound.
    Mix_PlayChannel(channel, p.chunk.get(), 0);
  } else if (p.music) {
    if (Mix_PlayMusic(p.music.get(), 0) == 0) playing_music_ = p.music.get();
  } else if (p.loading) {
    p.play_when_loaded = true;
  }
}

void MixerPlayer::start_loading(Player& p) {
  if (soundfont_.empty() || p.loading) return;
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
  if (!p.opened || !music) return;
  p.music = std::move(music);
  if (play && Mix_PlayMusic(p.music.get(), 0) == 0) playing_music_ = p.music.get();
}

void MixerPlayer::close(int channel, Player& p) {
  p.opened = false;
  p.play_when_loaded = false;
  if (p.chunk) {
    if (open_) Mix_HaltChannel(channel);
    p.chunk.reset();
  }
  if (p.music) {
    if (playing_music_ == p.music.get()) {
      Mix_HaltMusic();
      playing_music_ = nullptr;
    }
    p.music.reset();
  }
}

}  // namespace tramberla::sdl
