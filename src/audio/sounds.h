// The 53 audio channels and the procedures that play them.
#pragma once

#include <string>

namespace tramberla {

struct Window;

inline constexpr int kChannelPomvel = 18;
inline constexpr int kChannelTic = 19;
inline constexpr int kChannelClick = 24;
inline constexpr int kChannelLiv = 45;
inline constexpr int kFirstTuneChannel = 27;  // tune n plays on channel 26 + n

// The file of a channel, relative to the data root ("Tramberla/Audio/SI07.Wav").
std::string channel_relative_path(int channel);

// Binds every channel to its file; opens nothing.
void CaricaAudio(Window& w);

// Starts a channel from the beginning, cutting off its own earlier sound.
void SuonaCanale(Window& w, int channel);

void SuonaNo(Window& w);
void SuonaSi1(Window& w);
void SuonaSi2(Window& w);
void SuonaVia(Window& w);
void SuonaCarta(Window& w);
void SuonaMazzo(Window& w);

}  // namespace tramberla
