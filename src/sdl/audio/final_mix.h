// The last step of every buffer the mixer writes. The sounds are mixed with
// headroom (each at a quarter of its level, the tunes too), so that several
// effects over the music add up without reaching full scale in the mixer,
// which would clip them; here the level is brought back, and a limiter
// holds the few peaks that would still go over below full scale.
#pragma once

#include <SDL.h>

namespace tramberla::sdl {

// How much quieter each sound is mixed than it is played in the end.
inline constexpr int kMixHeadroom = 4;

class FinalMix {
 public:
  explicit FinalMix(int rate);
  // 16-bit interleaved samples of `channels` channels, in place.
  void process(Sint16* samples, int frames, int channels);

 private:
  float release_;       // how much of the gain reduction is kept from one frame to the next
  float envelope_ = 0;  // the recent peak, after the headroom is taken back
};

}  // namespace tramberla::sdl
