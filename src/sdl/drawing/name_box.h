// The name box as the front end shows it: its text (with the input
// method's composition at the caret) in the box's font, scrolled so that
// the caret stays in sight, the selection highlighted, the caret blinking.
#pragma once

#include <cstddef>
#include <string>

#include "sdl/system/sdl_handles.h"
#include "sdl/text/fonts.h"
#include "sdl/text/text_line.h"
#include "window/box_line.h"
#include "window/window.h"

namespace tramberla::sdl {

// Everything of the box's look besides its element: what it shows and
// where its caret and selection stand in that. A name may be any length,
// and the box shows a few dozen of its characters: what is measured and
// drawn is a stretch of the text around the caret, so that the work does
// not grow with the name.
struct BoxView {
  bool focused = false;   // takes keys: the selection shows
  bool caret_on = false;  // the caret, in its blink
  std::string shown;      // the stretch, with the composition at the caret
  size_t shown_from = 0;  // where the stretch begins in the box's text
  // In `shown`; a selection that reaches beyond the stretch ends at its edge.
  size_t caret = 0, anchor = 0;
  size_t composing_begin = 0, composing_end = 0;
  int scroll = 0;
  // Tells one look from another, for the texture cache.
  std::string key() const;
};

BoxView box_view(const Window& w);

// The box's text in its font, at a size whose line fits a box
// `box_height` pixels high.
TextLine box_line(const Element& e, const std::string& shown, int box_height, FontCache& fonts);

// Keeps `w.box_scroll` so that the caret is in sight; the caret's rectangle
// in window pixels (where an input method puts its candidates).
SDL_Rect follow_caret(Window& w, FontCache& fonts);
// The offset into the box's text nearest to the window's pixel column x.
size_t box_offset_at(const Window& w, FontCache& fonts, int x);

// The box painted at its pixel size: background, text, selection,
// composition and caret, greyed when disabled.
SurfacePtr paint_text_box(const Element& e, int width, int height, const BoxView& view, FontCache& fonts);

}  // namespace tramberla::sdl
