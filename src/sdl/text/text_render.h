// Captions painted as the cover of their letters over their pixel size.
#pragma once

#include <cstddef>

#include "base/elements.h"
#include "sdl/text/fonts.h"
#include "sdl/text/ink_mask.h"

namespace tramberla::sdl {

// A label's caption, centred horizontally from the top (its background, when
// opaque, is drawn under it). A one-line label keeps one font size whatever
// its caption, and cuts a caption too wide for it with an ellipsis; any
// other wraps at word boundaries to the width ("\n" breaks the line),
// shrinking its font where the lines would not fit, and is cut off below.
InkMask paint_caption(const Element& e, int width, int height, FontCache& fonts);
// The colour its letters are drawn in.
Rgb caption_ink(const Element& e);

}  // namespace tramberla::sdl
