#include "sdl/drawing/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sdl/drawing/geometry.h"
#include "sdl/drawing/name_box.h"
#include "sdl/pictures/shapes.h"
#include "sdl/text/text_render.h"

namespace tramberla::sdl {
namespace {

void set_color(SDL_Renderer* r, Rgb c) { SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255); }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

std::string size_key(const SDL_Rect& r) { return std::to_string(r.w) + "x" + std::to_string(r.h); }

// The element's size in pixels before its edges are rounded; within a pixel
// of the rectangle it is drawn into.
SDL_Rect nominal_size(const Element& e, const SDL_Rect& r) {
  const int w = std::max(twips_to_px(e.width), 1), h = std::max(twips_to_px(e.height), 1);
  return {0, 0, std::abs(w - r.w) <= 1 ? w : r.w, std::abs(h - r.h) <= 1 ? h : r.h};
}

// The keyboard's highlight: a bright yellow band between two dark lines,
// around what it marks, so that it stands out from the red and blue backs,
// every face, the white frames and the sage table alike.
constexpr Rgb kHighlight{255, 214, 0};
constexpr Rgb kHighlightEdge{24, 24, 24};

// A band `width` pixels wide along the inside of `outer`.
void fill_band(SDL_Renderer* r, const SDL_Rect& outer, int width, Rgb colour) {
  set_color(r, colour);
  const SDL_Rect sides[] = {{outer.x, outer.y, outer.w, width},
                            {outer.x, outer.y + outer.h - width, outer.w, width},
                            {outer.x, outer.y + width, width, outer.h - 2 * width},
                            {outer.x + outer.w - width, outer.y + width, width, outer.h - 2 * width}};
  SDL_RenderFillRects(r, sides, 4);
}

SDL_Rect grown(const SDL_Rect& r, int by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// Just outside `around`, 4 pixels of yellow at the design's 768 rows, and
// as much more as the screen is taller.
void draw_highlight(SDL_Renderer* r, const SDL_Rect& around) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r, &w, &h);
  const int band = std::max(3, static_cast<int>(std::lround(4.0 * h / 768.0)));
  const int line = std::max(1, band / 3);
  fill_band(r, grown(around, line), line, kHighlightEdge);
  fill_band(r, grown(around, line + band), band, kHighlight);
  fill_band(r, grown(around, 2 * line + band), line, kHighlightEdge);
}

// What the keyboard marks: the card under the cursor, and the answer of the
// exit question that Enter would give, while the keyboard is used there.
bool highlighted(const Window& w, int id) {
  if (w.cursor.shown && id == w.card_picture(w.cursor.slot)) return true;
  return w.exit_choice.by_keys && id == w.ids.lblEsci[w.exit_choice.answer];
}

std::string rgb_key(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// What is not on screen may keep up to two screenfuls of textures. The
// start screen's pictures and captions, with the faces and captions of a
// game beside them, take far less (15 MB at 3840x2160, under half a
// screenful): the budget only bites on pictures much larger than the
// game's own, and then the least recently shown go first.
std::size_t spare_budget(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  return 2 * static_cast<std::size_t>(std::max(w, 1024)) * static_cast<std::size_t>(std::max(h, 768)) * 4;
}

// The pixel format of what the renderer draws into, as far as SDL tells it
// beforehand: a picture stretched as it is drawn goes straight into the
// screen's pixels when it comes in their format, and through a screenful of
// converted pixels when not.
Uint32 screen_format(SDL_Renderer* renderer) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  return SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(format) ? format : kPixelFormat;
}

}  // namespace

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, SdlPictures& pictures, FontCache& fonts)
    : renderer_(renderer),
      pictures_(pictures),
      fonts_(fonts),
      cache_(renderer, spare_budget(renderer)),
      ink_(renderer),
      screen_format_(screen_format(renderer)) {}

PictureWanted FrameRenderer::picture_wanted(const Element& e, const SDL_Rect& r) const {
  const SDL_Rect size = nominal_size(e, r);
  PictureWanted wanted{e.builtin, e.builtin != BuiltinImage::None ? std::string() : e.picture, size.w, size.h};
  // A picture over most of the screen, the splash, is shown once and
  // briefly: where it is smaller than the screen it stays at its own size
  // (at 3840x2160 a screenful of stretched pixels would be 33 MB, made on the
  // way to the first frame) and is stretched as it is drawn.
  const SDL_Rect screen = screen_rect();
  if (static_cast<long long>(size.w) * size.h * 2 > static_cast<long long>(screen.w) * screen.h) {
    wanted.exact = false;
    wanted.format = screen_format_;
  }
  return wanted;
}

namespace {

// What a frame draws: the elements in drawing order, their rectangles, and
// whether each is drawn. An opaque panel hides whatever it covers
// completely: neither that nor the bare background needs drawing (the
// splash covers all the rest).
struct FramePlan {
  std::vector<int> order;
  std::vector<SDL_Rect> rects;
  std::vector<bool> drawn;
  bool screen_covered = false;
};

FramePlan plan_frame(const ElementTable& t, const SDL_Rect& screen) {
  FramePlan plan;
  plan.order = t.draw_order();
  const size_t n = plan.order.size();
  struct Cover {
    size_t position;
    SDL_Rect rect;
  };
  std::vector<Cover> covers;
  plan.rects.resize(n);
  for (size_t i = 0; i < n; ++i) {
    plan.rects[i] = pixel_rect(t, plan.order[i]);
    const Element& e = t.at(plan.order[i]);
    if (e.kind == ElementKind::Panel && e.container == kNoContainer && e.visible) covers.push_back({i, plan.rects[i]});
  }
  auto covered = [&](size_t i) {
    for (const Cover& c : covers) {
      if (c.position > i && contains(c.rect, plan.rects[i])) return true;
    }
    return false;
  };
  for (const Cover& c : covers) plan.screen_covered = plan.screen_covered || contains(c.rect, screen);
  // A panel's own elements follow it, and go with it.
  plan.drawn.resize(n);
  bool panel_drawn = false;
  for (size_t i = 0; i < n; ++i) {
    const Element& e = t.at(plan.order[i]);
    if (e.container == kNoContainer) {
      plan.drawn[i] = e.visible && !covered(i);
      if (e.kind == ElementKind::Panel) panel_drawn = plan.drawn[i];
    } else {
      plan.drawn[i] = panel_drawn && e.visible;
    }
  }
  return plan;
}

}  // namespace

SDL_Rect FrameRenderer::screen_rect() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {0, 0, w, h};
}

void FrameRenderer::draw(const Window& w) {
  const ElementTable& t = w.elements;
  const FramePlan plan = plan_frame(t, screen_rect());

  SDL_RenderSetClipRect(renderer_, nullptr);
  if (!plan.screen_covered) {
    set_color(renderer_, colors::kSage);
    SDL_RenderClear(renderer_);
  }

  bool clipped = false;
  for (size_t i = 0; i < plan.order.size(); ++i) {
    const int id = plan.order[i];
    const Element& e = t.at(id);
    if (e.container == kNoContainer) {
      if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
      clipped = e.kind == ElementKind::Panel && plan.drawn[i];
      if (clipped) SDL_RenderSetClipRect(renderer_, &plan.rects[i]);
    }
    if (plan.drawn[i]) {
      draw_element(w, id, plan.rects[i]);
      // Right over its element, so that what covers the element covers it too.
      if (highlighted(w, id)) draw_highlight(renderer_, plan.rects[i]);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  cache_.end_frame();
}

SDL_Rect FrameRenderer::redraw(const Window& w, int id) {
  const SDL_Rect r = pixel_rect(w.elements, id);
  SDL_RenderSetClipRect(renderer_, nullptr);
  draw_element(w, id, r);
  return r;
}

void FrameRenderer::draw_element(const Window& w, int id, const SDL_Rect& r) {
  const Element& e = w.elements.at(id);
  if (r.w <= 0 || r.h <= 0) return;
  switch (e.kind) {
    case ElementKind::Panel:
      set_color(renderer_, e.back);
      SDL_RenderFillRect(renderer_, &r);
      break;
    case ElementKind::Picture:
      draw_picture(e, r);
      break;
    case ElementKind::Label: {
      if (e.opaque) {
        set_color(renderer_, e.back);
        SDL_RenderFillRect(renderer_, &r);
      }
      const std::string key = "L" + std::to_string(id) + "/" + size_key(r);
      const InkMask* mask =
          cache_.mask(key, std::to_string(e.revision), [&] { return paint_caption(e, r.w, r.h, fonts_); });
      if (mask) ink_.draw(*mask, caption_ink(e), r);
      break;
    }
    case ElementKind::TextBox: {
      const BoxView view = box_view(w);
      const std::string key = "T" + std::to_string(id) + "/" + size_key(r);
      SDL_Texture* tex = cache_.get(key, std::to_string(e.revision) + view.key(), false,
                                    [&] { return paint_text_box(e, r.w, r.h, view, fonts_); });
      if (tex) SDL_RenderCopy(renderer_, tex, nullptr, &r);
      break;
    }
    case ElementKind::RoundRect:
      draw_frame(e, r);
      break;
  }
}

// A frame is drawn from a small one with the same corners and rim: its
// corners as they are, its sides stretched from their middle row or column,
// the inside filled. A screenful of frames then takes a few kilobytes.
void FrameRenderer::draw_frame(const Element& e, const SDL_Rect& r) {
  const int radius = corner_radius(r.w, r.h);
  const int k = frame_margin(radius, e.filled, e.outline_px);
  const std::string look = std::string("R") + (e.filled ? "f" : "o") + rgb_key(e.filled ? e.back : e.fore) + "/" +
                           std::to_string(e.outline_px) + "/";
  if (r.w < 2 * k + 1 || r.h < 2 * k + 1) {
    SDL_Texture* tex = cache_.get(look + size_key(r), true,
                                  [&] { return paint_round_rect(r.w, r.h, e.filled, e.back, e.fore, e.outline_px); });
    if (tex) SDL_RenderCopy(renderer_, tex, nullptr, &r);
    return;
  }
  const int c = 2 * k + 1;
  SDL_Texture* tex = cache_.get(look + "r" + std::to_string(radius), true,
                                [&] { return paint_round_rect(c, c, radius, e.filled, e.back, e.fore, e.outline_px); });
  if (!tex) return;
  const int far_x = r.x + r.w - k, far_y = r.y + r.h - k, inner_w = r.w - 2 * k, inner_h = r.h - 2 * k;
  const struct {
    SDL_Rect from, to;
  } pieces[] = {
      {{0, 0, k, k}, {r.x, r.y, k, k}},           {{k + 1, 0, k, k}, {far_x, r.y, k, k}},
      {{0, k + 1, k, k}, {r.x, far_y, k, k}},     {{k + 1, k + 1, k, k}, {far_x, far_y, k, k}},
      {{k, 0, 1, k}, {r.x + k, r.y, inner_w, k}}, {{k, k + 1, 1, k}, {r.x + k, far_y, inner_w, k}},
      {{0, k, k, 1}, {r.x, r.y + k, k, inner_h}}, {{k + 1, k, k, 1}, {far_x, r.y + k, k, inner_h}},
  };
  for (const auto& piece : pieces) SDL_RenderCopy(renderer_, tex, &piece.from, &piece.to);
  if (e.filled) {
    set_color(renderer_, e.back);
    const SDL_Rect inside{r.x + k, r.y + k, inner_w, inner_h};
    SDL_RenderFillRect(renderer_, &inside);
  }
}

void FrameRenderer::prepare(const Window& w) {
  const ElementTable& t = w.elements;
  const FramePlan plan = plan_frame(t, screen_rect());
  // The next frame's pictures first; then those it leaves covered, which
  // wait for the first frame.
  std::vector<PictureWanted> next, covered;
  for (size_t i = 0; i < plan.order.size(); ++i) {
    const Element& e = t.at(plan.order[i]);
    const SDL_Rect& r = plan.rects[i];
    if (e.kind != ElementKind::Picture || !t.shown(plan.order[i]) || r.w <= 0 || r.h <= 0) continue;
    if (e.builtin == BuiltinImage::None && e.picture.empty()) continue;
    (plan.drawn[i] ? next : covered).push_back(picture_wanted(e, r));
  }
  const std::size_t urgent = next.size();
  next.insert(next.end(), covered.begin(), covered.end());
  pictures_.prepare(next, urgent);
}

void FrameRenderer::draw_picture(const Element& e, const SDL_Rect& r) {
  if (e.builtin == BuiltinImage::None && e.picture.empty()) return;  // no image: the picture is transparent
  // Cards of one row or column differ by a pixel where their edges round
  // differently; one picture at the element's own size serves them all.
  const PictureWanted wanted = picture_wanted(e, r);
  const std::string size = std::to_string(wanted.width) + "x" + std::to_string(wanted.height);
  const std::string key = e.builtin != BuiltinImage::None
                              ? "B" + std::to_string(static_cast<int>(e.builtin)) + "/" + size
                              : "F" + e.picture + "/" + size;
  SDL_Texture* tex = cache_.get(key, false, [&] { return pictures_.picture(wanted); });
  if (!tex) return;  // no image: the picture is transparent
  if (!wanted.exact) {
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    cache_.drop_when_hidden(key);
  }
  SDL_RenderCopy(renderer_, tex, nullptr, &r);
  if (e.outline) {
    set_color(renderer_, colors::kBlack);
    SDL_RenderDrawRect(renderer_, &r);
  }
}

}  // namespace tramberla::sdl
