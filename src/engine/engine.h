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

// A click on the picture of slot 0..17.
void ImgCarta_Click(Window& w, int slot);

void TmrAspettaRicopri_Timer(Window& w);
void TmrRicopri_Timer(Window& w);
void TmrAspettaElimina_Timer(Window& w);
// The last triple removed ends the game; the engine cannot rank it (the
// leaderboards lie above it), so the caller hands in what does, and it runs
// where the game's end asks for it: after the clock stops, before the start
// screen comes back.
void TmrElimina_Timer(Window& w, void (*rank_game)(Window&));
void TmrTempo_Timer(Window& w);

// Face picture of card 0..39: "Tramberla/Carte/07.jpg" for card 6, under
// the data root.
std::string face_path(const Window& w, int card);

}  // namespace tramberla
