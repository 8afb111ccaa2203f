// Captions and the name box painted into pictures of their pixel size.
#pragma once

#include <cstddef>

#include "sdl/fonts.h"
#include "sdl/sdl_handles.h"
#include "shell/elements.h"

namespace tramberla::sdl {

// A label: its background (when opaque) and its caption centred
// horizontally from the top, wrapped at word boundaries to the width; a
// "\n" breaks the line; whatever does not fit is cut off.
SurfacePtr paint_label(const Element& e, int width, int height, FontCache& fonts);

// The name box: one centred line on its background, with the caret at the
// byte offset `caret` while it has the focus, greyed when disabled.
SurfacePtr paint_text_box(const Element& e, int width, int height, bool focused, std::size_t caret, FontCache& fonts);

}  // namespace tramberla::sdl
