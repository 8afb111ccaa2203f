#include "sdl/audio/final_mix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tramberla::sdl {
namespace {

// Peaks are held at 1 dB under full scale.
constexpr float kCeiling = 32767.0f * 0.891f;
// A held peak lets go over about this long: slow enough not to follow the
// wave itself (which would distort it), quick enough that the sounds after
// a loud moment are not heard ducked.
constexpr float kReleaseSeconds = 0.08f;

}  // namespace

FinalMix::FinalMix(int rate) : release_(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(rate)))) {}

void FinalMix::process(Sint16* samples, int frames, int channels) {
  for (int i = 0; i < frames; ++i) {
    Sint16* frame = samples + i * channels;
    int peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(static_cast<int>(frame[c])));
    // The envelope rises at once to any peak, so no sample can pass the
    // ceiling; it falls back slowly. Linked across channels: the stereo
    // picture does not move when one side is held.
    envelope_ = std::max(static_cast<float>(peak * kMixHeadroom), envelope_ * release_);
    const float gain = envelope_ > kCeiling ? kMixHeadroom * kCeiling / envelope_ : static_cast<float>(kMixHeadroom);
    for (int c = 0; c < channels; ++c) {
      frame[c] = static_cast<Sint16>(std::lround(std::clamp(frame[c] * gain, -kCeiling, kCeiling)));
    }
  }
}

}  // namespace tramberla::sdl
