// Tune n's playing time in seconds (0 unused): the playlist counts it down,
// tools/gen_music.py times the tunes to it, and a test checks the data tree's.
#pragma once

#include <array>

namespace tramberla {

inline constexpr std::array<int, 18> kTuneSeconds = {0,  83,  67, 60,  137, 63,  90,  228, 79,
                                                     91, 248, 82, 106, 249, 101, 165, 341, 171};

}  // namespace tramberla
