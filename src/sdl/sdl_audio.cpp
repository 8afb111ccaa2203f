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

MixerPlayer::MixerPlayer() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  for (const char* sf : kSoundfonts) {
    if (::access(sf, R_OK) == 0) {
      soundfont_ = sf;
      break;
    }
  }
  // Set before the MIDI decoder starts, so that it never hunts for a
  // soundfont of its own.
  if (!soundfont_.empty()) Mix_SetSoundFonts(soundfont_.c_str());
  Mix_Init(MIX_INIT_MID);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(static_cast<int>(players_.size()));
}

MixerPlayer::~MixerPlayer() {
  if (!open_) return;
  Mix_HaltMusic();
  Mix_HaltChannel(-1);
  for (Player& p : players_) {
    p.chunk.reset();
    p.music.reset();
  }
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
  if (!open_ || channel < 0 || channel >= static_cast<int>(players_.size())) return;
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
    if (!soundfont_.empty()) p.music.reset(Mix_LoadMUS(p.path.c_str()));
  } else {
    p.chunk.reset(Mix_LoadWAV(p.path.c_str()));
  }
}

void MixerPlayer::play(int channel, Player& p) {
  if (!p.opened) return;
  if (p.chunk) {
    // Playing on its own channel cuts off only this player's earlier sound.
    Mix_PlayChannel(channel, p.chunk.get(), 0);
  } else if (p.music) {
    if (Mix_PlayMusic(p.music.get(), 0) == 0) playing_music_ = p.music.get();
  }
}

void MixerPlayer::close(int channel, Player& p) {
  p.opened = false;
  if (!open_) return;
  if (p.chunk) {
    Mix_HaltChannel(channel);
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
