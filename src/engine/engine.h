// The game engine: the random draw, choosing and dealing the six articles,
// card clicks and the timers that turn cards back, remove them and count the
// game's seconds.
#pragma once

#include <string>

namespace tramberla {

struct Window;

void cmdAvvia_Click(Window& w);
void cmdScegli6_Click(Window& w);
void cmdDistribuisci_Click(Window& w);
void TmrDistribuisci_Timer(Window& w);

void ImgCarta_Click(Window& w, int index);

void TmrAspettaRicopri_Timer(Window& w);
void TmrRicopri_Timer(Window& w);
void TmrAspettaElimina_Timer(Window& w);
void TmrElimina_Timer(Window& w);
void TmrTempo_Timer(Window& w);

// Face picture of a card: "Tramberla/Carte/07.jpg" under the data root.
std::string face_path(const Window& w, int card);

// Numbers as the game writes them: Italian decimal comma, no trailing zeros.
std::string format_number(double value);

}  // namespace tramberla
