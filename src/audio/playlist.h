// The shuffled playlist of the seventeen tunes.
#pragma once

namespace tramberla {

struct Window;

// Playing time of tune 0..16 in seconds.
int tune_seconds(int tune);

void cmdMusiche_Click(Window& w);
void cmdScegliMusiche_Click(Window& w);
void cmdSuona_Click(Window& w);
void TmrRetro_Timer(Window& w);
// The end of a game: stop the count-down and the tune, keep the position.
void stop_playlist(Window& w);

}  // namespace tramberla
