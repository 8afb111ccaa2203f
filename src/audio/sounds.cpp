#include "audio/sounds.h"

#include <cstdio>

#include "engine/engine.h"
#include "window/window.h"

namespace tramberla {

std::string channel_relative_path(int c) {
  char name[48];
  if (c == 0) return "Tramberla/Audio/VIA1.Wav";
  if (c >= 1 && c <= 12) {
    std::snprintf(name, sizeof name, "Tramberla/Audio/SI%02d.Wav", c);
    return name;
  }
  if (c >= 13 && c <= 16) {
    std::snprintf(name, sizeof name, "Tramberla/Audio/CARTA%d.Wav", c - 12);
    return name;
  }
  if (c >= 20 && c <= 23) {
    std::snprintf(name, sizeof name, "Tramberla/Audio/Class%d.Wav", c - 19);
    return name;
  }
  if (c >= 27 && c <= 43) {
    std::snprintf(name, sizeof name, "Tramberla/Musiche/%02d.mid", c - 26);
    return name;
  }
  if (c >= 46 && c <= 52) {
    std::snprintf(name, sizeof name, "Tramberla/Audio/NO%d.wav", c - 45);
    return name;
  }
  switch (c) {
    case 17:
      return "Tramberla/Audio/VIA2.Wav";
    case 18:
      return "Tramberla/Audio/Pomvel.Wav";
    case 19:
      return "Tramberla/Audio/Tic.Wav";
    case 24:
      return "Tramberla/Audio/Click.Wav";
    case 25:
      return "Tramberla/Audio/Gioca1.Wav";
    case 26:
      return "Tramberla/Audio/Gioca2.Wav";
    case 44:
      return "Tramberla/Audio/CiaoCiao.wav";
    case 45:
      return "Tramberla/Audio/Liv.wav";
    default:
      return {};
  }
}

void CaricaAudio(Window& w) {
  for (int c = 0; c < kChannels; ++c) {
    w.channel_files[c] = w.data_path(channel_relative_path(c));
    w.platform.player->set_file(c, w.channel_files[c]);
  }
}

void SuonaCanale(Window& w, int channel) {
  w.platform.player->command(channel, "Prev");
  w.platform.player->command(channel, "Open");
  w.platform.player->command(channel, "Play");
}

void SuonaNo(Window& w) { SuonaCanale(w, 45 + NumeroCasuale(w, 7)); }

void SuonaSi1(Window& w) {
  static constexpr int kChannels[] = {0, 2, 3, 9, 11, 12};
  SuonaCanale(w, kChannels[NumeroCasuale(w, 5)]);
}

void SuonaSi2(Window& w) {
  static constexpr int kChannels[] = {0, 1, 4, 5, 6, 7, 8, 10};
  SuonaCanale(w, kChannels[NumeroCasuale(w, 7)]);
}

void SuonaVia(Window& w) { SuonaCanale(w, NumeroCasuale(w, 2) == 1 ? 0 : 17); }

// The card sounds draw before they look at the switch, so that the draws
// that follow them stay the same whether the sound is on or off.
void SuonaCarta(Window& w) {
  const int v = NumeroCasuale(w, 12);
  if (!w.sound_on()) return;
  SuonaCanale(w, 13 + (v - 1) / 4);
}

void SuonaMazzo(Window& w) {
  const int v = NumeroCasuale(w, 3);
  if (!w.sound_on()) return;
  SuonaCanale(w, 12 + v);
}

}  // namespace tramberla
