#include "sdl/audio/fluid_setup.h"

namespace tramberla::sdl {
namespace {

// A General MIDI tune rarely sounds more than a few dozen notes at once.
constexpr int kPolyphony = 128;
constexpr int kResetAllControllers = 121;
constexpr int kPitchBendCentre = 8192;

bool hold(fluid_synth_t* synth, int sfont_id, MidiPreset preset) {
  return fluid_synth_pin_preset(synth, sfont_id, preset.bank, preset.program) == FLUID_OK;
}

}  // namespace

fluid_settings_t* new_tune_settings(double rate) {
  fluid_settings_t* settings = new_fluid_settings();
  if (!settings) return nullptr;
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  fluid_settings_setnum(settings, "synth.gain", kTuneGain);
  fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
  // Dry: reverb and chorus take a quarter of the synthesis time, and
  // nothing could clear the reverb's ringing between one tune and the
  // next without loading instruments on the audio thread.
  fluid_settings_setint(settings, "synth.reverb.active", 0);
  fluid_settings_setint(settings, "synth.chorus.active", 0);
  // Samples come into memory when an instrument is first held, and go
  // when no tune holds it any more.
  fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
  // Locking the samples into memory needs a privilege the game has no
  // business asking for; without it FluidSynth only warns.
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  // A player would reset the synthesiser as it starts, selecting (and so
  // loading) the first program on every channel on the audio thread: the
  // channels are set up before it starts instead.
  fluid_settings_setint(settings, "player.reset-synth", 0);
  return settings;
}

std::vector<MidiPreset> hold_instruments(fluid_synth_t* synth, int sfont_id, const MidiInstruments& instruments) {
  std::vector<MidiPreset> held;
  for (const MidiPreset& p : instruments.presets) {
    MidiPreset chosen = p;
    if (!hold(synth, sfont_id, chosen)) {
      chosen = p.bank == kPercussionBank ? MidiPreset{kPercussionBank, 0} : MidiPreset{0, p.program};
      if (!hold(synth, sfont_id, chosen)) continue;
    }
    held.push_back(chosen);
  }
  return held;
}

void start_channels(fluid_synth_t* synth, int sfont_id, std::bitset<kMidiChannels> on_first_program) {
  for (int channel = 0; channel < kMidiChannels; ++channel) {
    fluid_synth_all_sounds_off(synth, channel);
    fluid_synth_cc(synth, channel, kResetAllControllers, 0);
    fluid_synth_pitch_bend(synth, channel, kPitchBendCentre);
    fluid_synth_bank_select(synth, channel, 0);
    if (on_first_program.test(static_cast<size_t>(channel))) {
      const int bank = channel == kPercussionChannel ? kPercussionBank : 0;
      fluid_synth_program_select(synth, channel, sfont_id, bank, 0);
    } else {
      fluid_synth_unset_program(synth, channel);
    }
  }
}

}  // namespace tramberla::sdl
