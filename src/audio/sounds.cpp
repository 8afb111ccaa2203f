#include "audio/sounds.h"

#include "base/number_text.h"
#include "window/window.h"

namespace tramberla {

std::string channel_relative_path(int c) {
  // A numbered run: the file's number in the run, or 0 when `c` lies outside.
  auto in_run = [c](int first, int count) { return c >= first && c < first + count ? c - first + 1 : 0; };
  if (const int n = in_run(kFirstSiChannel, 12)) {
    return "Tramberla/Audio/SI" + zero_padded(n, 2) + ".Wav";
  }
  if (const int n = in_run(kFirstCartaChannel, 4)) {
    return "Tramberla/Audio/CARTA" + std::to_string(n) + ".Wav";
  }
  if (const int n = in_run(kFirstClassChannel, 4)) {
    return "Tramberla/Audio/Class" + std::to_string(n) + ".Wav";
  }
  if (const int n = in_run(kFirstTuneChannel, kTunes)) {
    return "Tramberla/Musiche/" + zero_padded(n, 2) + ".mid";
  }
  if (const int n = in_run(kFirstNoChannel, 7)) {
    return "Tramberla/Audio/NO" + std::to_string(n) + ".wav";
  }
  switch (c) {
    case kChannelVia1:
      return "Tramberla/Audio/VIA1.Wav";
    case kChannelVia2:
      return "Tramberla/Audio/VIA2.Wav";
    case kChannelPomvel:
      return "Tramberla/Audio/Pomvel.Wav";
    case kChannelTic:
      return "Tramberla/Audio/Tic.Wav";
    case kChannelClick:
      return "Tramberla/Audio/Click.Wav";
    case kChannelGioca1:
      return "Tramberla/Audio/Gioca1.Wav";
    case kChannelGioca2:
      return "Tramberla/Audio/Gioca2.Wav";
    case kChannelCiaoCiao:
      return "Tramberla/Audio/CiaoCiao.wav";
    case kChannelLiv:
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

void SuonaNo(Window& w) { SuonaCanale(w, nth_channel(kFirstNoChannel, NumeroCasuale(w, 7))); }

// Two sets of the SI sounds, picked from by a draw of 1..5 and of 1..7.
void SuonaSi1(Window& w) {
  static constexpr int kSi[] = {0, 2, 3, 9, 11, 12};
  SuonaCanale(w, nth_channel(kFirstSiChannel, kSi[NumeroCasuale(w, 5)]));
}

void SuonaSi2(Window& w) {
  static constexpr int kSi[] = {0, 1, 4, 5, 6, 7, 8, 10};
  SuonaCanale(w, nth_channel(kFirstSiChannel, kSi[NumeroCasuale(w, 7)]));
}

void SuonaVia(Window& w) { SuonaCanale(w, NumeroCasuale(w, 2) == 1 ? kChannelVia1 : kChannelVia2); }

// Every caller plays the card sounds only with the sound on; the switch is
// looked at again after the draw so that either is safe to call on its own.
void SuonaCarta(Window& w) {
  const int v = NumeroCasuale(w, 12);
  if (!w.sound_on()) return;
  SuonaCanale(w, nth_channel(kFirstCartaChannel, 1 + (v - 1) / 4));
}

void SuonaMazzo(Window& w) {
  const int v = NumeroCasuale(w, 3);
  if (!w.sound_on()) return;
  SuonaCanale(w, nth_channel(kFirstCartaChannel, v));
}

}  // namespace tramberla
