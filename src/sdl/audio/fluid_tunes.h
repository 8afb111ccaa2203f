// The tunes played by FluidSynth with a General MIDI soundfont, into the
// mixer's output (Linux and other systems without a MIDI synthesiser of
// their own).
#pragma once

#include <string>
#include <vector>

#include "sdl/audio/tunes.h"

namespace tramberla::sdl {

// The soundfonts to try, best first: the player's choice in SDL_SOUNDFONTS
// (a list separated by ':' or ';'), FluidSynth's own default (`synth_default`),
// then Debian's default alternatives and the files of Debian's soundfont
// packages.
std::vector<std::string> soundfont_candidates(const char* chosen, const char* synth_default);

}  // namespace tramberla::sdl
