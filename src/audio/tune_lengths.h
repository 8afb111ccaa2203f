// The tunes' playing times in seconds, tune 0 (the file 01.mid) first: the
// playlist counts them down, tools/gen_music.py times the tunes to them, and
// a test checks the data tree's.
#pragma once

#include <array>

namespace tramberla {

inline constexpr std::array<int, 17> kTuneSeconds = {83,  67, 60,  137, 63,  90,  228, 79, 91,
                                                     248, 82, 106, 249, 101, 165, 341, 171};

}  // namespace tramberla
