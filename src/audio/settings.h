// The settings file: the player's name and the two switches.
#pragma once

namespace tramberla {

struct Window;

inline constexpr const char* kSettingsFile = "Tramberla/Dati/Impostazioni.txt";

void CaricaImpostazioni(Window& w);
void SalvaImpostazioni(Window& w);

}  // namespace tramberla
