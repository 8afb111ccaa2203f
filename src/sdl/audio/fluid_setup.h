// How a tune is set up on FluidSynth: shared by the game's own synthesiser
// and by the renderer that records the tunes for the web page, so that a
// recording sounds as the desktop plays it.
#pragma once

#include <fluidsynth.h>

#include <bitset>
#include <vector>

#include "sdl/audio/final_mix.h"
#include "sdl/audio/midi_presets.h"

namespace tramberla::sdl {

// The tunes keep their loudness against the sound effects at this gain.
// They are mixed with the effects' headroom, which the final mix gives back.
inline constexpr double kTuneGain = 1.2 / kMixHeadroom;

// A synthesiser's settings for the tunes at `rate` frames a second; nullptr
// when FluidSynth cannot make them.
fluid_settings_t* new_tune_settings(double rate);

// Loads and holds the instruments a tune plays. A preset the soundfont lacks
// is played by the one FluidSynth falls back to: the same program in bank 0,
// or the standard drum kit. Returns what is held, to be let go after the tune.
std::vector<MidiPreset> hold_instruments(fluid_synth_t* synth, int sfont_id, const MidiInstruments& instruments);

// Each tune starts as on a reset synthesiser, without selecting an
// instrument it does not play (that would load it): controllers reset, the
// first program where the tune plays before choosing one, nothing elsewhere
// (the previous tune's instruments are let go).
void start_channels(fluid_synth_t* synth, int sfont_id, std::bitset<kMidiChannels> on_first_program);

}  // namespace tramberla::sdl
