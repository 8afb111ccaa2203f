// Captions painted into pictures of their pixel size.
#pragma once

#include <cstddef>

#include "base/elements.h"
#include "sdl/fonts.h"
#include "sdl/sdl_handles.h"

namespace tramberla::sdl {

// A label: its background (when opaque) and its caption centred
// horizontally from the top. A one-line label keeps one font size whatever
// its caption, and cuts a caption too wide for it with an ellipsis; any
// other wraps at word boundaries to the width ("\n" breaks the line),
// shrinking its font where the lines would not fit, and is cut off below.
SurfacePtr paint_label(const Element& e, int width, int height, FontCache& fonts);

}  // namespace tramberla::sdl
