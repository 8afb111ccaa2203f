// The game's voice: on or off (off until the player asks), remembered in a
// file of its own beside the settings, and the few moments it speaks at.
#pragma once

#include <string_view>

namespace tramberla {

struct Window;

// One quoted line, "Sì" or "No", in the settings' byte format. The settings
// file keeps its three lines for every copy of the game that reads it.
inline constexpr const char* kVoiceFile = "Tramberla/Dati/Voce.txt";

// Says the text when the voice is on (and the platform has one).
void say(Window& w, std::string_view text);
// The slot 0..17 under the player's cursor, and what its next click costs;
// either makes it the slot a later request for the price is about.
void say_slot(Window& w, int slot);
void say_price(Window& w, int slot);
// The price of the slot spoken of last; nothing before there is one.
void say_price_again(Window& w);
// Silence now, whatever was being said.
void hush(Window& w);
// Switches the voice, and says its new state (the last words, when off).
void toggle_voice(Window& w);

// At start-up: the remembered choice (off when the file is missing), then
// the command line's. A file that exists but cannot be read stops the game
// with a report, as the settings do.
void CaricaVoce(Window& w);
// At the confirmed exit, beside the settings: written only when the choice
// changed during the run, so a tree where the voice was never used gets no
// file.
void SalvaVoce(Window& w);

}  // namespace tramberla
