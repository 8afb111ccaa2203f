// The 53 audio channels and the procedures that play them.
#pragma once

#include <string>

namespace tramberla {

struct Window;

// Every channel by the sound it plays. Numbered runs of files lie on
// consecutive channels, the first file on the first channel.
inline constexpr int kChannelVia1 = 0;
inline constexpr int kFirstSiChannel = 1;      // SI01..SI12: the good buys
inline constexpr int kFirstCartaChannel = 13;  // CARTA1..CARTA4: a card turns
inline constexpr int kChannelVia2 = 17;
inline constexpr int kChannelPomvel = 18;
inline constexpr int kChannelTic = 19;
inline constexpr int kFirstClassChannel = 20;  // Class1..Class4: the leaderboard fanfares
inline constexpr int kChannelClick = 24;
inline constexpr int kChannelGioca1 = 25;
inline constexpr int kChannelGioca2 = 26;
inline constexpr int kFirstTuneChannel = 27;  // the tunes 01..17
inline constexpr int kChannelCiaoCiao = 44;
inline constexpr int kChannelLiv = 45;
inline constexpr int kFirstNoChannel = 46;  // NO1..NO7: a wasted click

// The channel of the n-th file of a run that starts on `first`, n from 1.
constexpr int nth_channel(int first, int n) { return first + n - 1; }
// Tune 0..16 (the file 01..17).
constexpr int tune_channel(int tune) { return kFirstTuneChannel + tune; }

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
