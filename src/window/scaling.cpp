/*
 * Fits the designed layout to the screen. scale_factors turns the screen size in twips into four
 * numbers: a vertical factor, and either a horizontal factor or a centring shift, plus a font
 * factor. Ridimensiona applies them to a fixed list of elements, each marked for whether it takes
 * the shift and whether its font grows. It then stretches the pause cover over the whole screen.
 * Ridimensiona multiplies the current geometry, so a second call would scale everything again.
 */
#include "window/scaling.h"

#include <vector>

#include "window/window.h"

namespace tramberla {
namespace {

// One element to fit: on_window elements have dx added to their left, and font elements have their
// font size multiplied by kf.
struct Scaled {
  int id;
  bool on_window;  // shifted by dx
  bool font;       // font size scaled
};

// The elements that follow the screen.
std::vector<Scaled> scaled_elements(const ElementTable& elements, const ElementIds& ids) {
  std::vector<Scaled> list;
  for (int id : {ids.FraCasella, ids.FraClassifica, ids.FraEsci, ids.FraRegole, ids.FraSplash}) {
    list.push_back({id, true, false});
  }
  list.push_back({ids.ImgSplash, false, false});
  // Only the labels among the start-screen elements get the font factor; its shapes and pictures
  // only move and resize.
  for (int id : start_screen_elements(ids)) list.push_back({id, true, elements.at(id).kind == ElementKind::Label});
  for (int i = 4; i <= 7; ++i) list.push_back({ids.lblScritteVarie[i], false, true});
  for (int i = 9; i <= 12; ++i) list.push_back({ids.lblScritteVarie[i], false, true});
  for (int k = 0; k <= 10; ++k) {
    for (int id : {ids.lblNomeCosto[k], ids.lblCosto[k], ids.lblPosizione[k], ids.lblNomeTempo[k], ids.lblTime[k]}) {
      list.push_back({id, false, true});
    }
  }
  list.push_back({ids.lblRisultatoProva, false, true});
  list.push_back({ids.ShpRiquadro, false, false});
  list.push_back({ids.TxtGiocatore, false, true});
  for (int s = 1; s <= kSlots; ++s) {
    list.push_back({ids.ShpCarta[s], true, false});
    list.push_back({ids.ImgCarta[s], true, false});
  }
  list.push_back({ids.ImgZv, false, false});
  list.push_back({ids.lblEsci[0], false, true});
  list.push_back({ids.lblEsci[1], false, true});
  return list;
}

// The cover of a paused game hides the whole screen, whatever its shape; its
// lines keep their place in the middle, their fonts as wide as the screen.
void cover_screen(Window& w, float sw, float sh, const ScaleFactors& f) {
  Element& cover = w.elements.edit(w.ids.FraPausa);
  // The ratios are taken before the cover's size is overwritten, so its lines grow exactly as much
  // as the cover does.
  const float kx = sw / cover.width, ky = sh / cover.height;
  cover.width = sw;
  cover.height = sh;
  for (int id : w.ids.lblPausa) {
    Element& line = w.elements.edit(id);
    line.left *= kx;
    line.width *= kx;
    line.top *= ky;
    line.height *= ky;
    line.font_size = static_cast<float>(line.font_size * f.kf);
  }
}

}  // namespace

ScaleFactors scale_factors(float sw, float sh) {
  ScaleFactors f{};
  // Example: 1366 x 768 pixels is 20490 x 11520 twips, giving dx = (20490 - 15360) / 2 = 2565 and
  // kx = 1, so the design is centred unscaled. Any other width stretches instead: 1920 pixels is
  // 28800 twips, giving kx = 1.875 and dx = 0.
  if (sw == 20490.0f && sh == 11520.0f) {
    f.dx = (sw - 15360.0) / 2;
    f.kx = 1;
  } else {
    f.kx = sw / 15360.0;
    f.dx = 0;
  }
  f.ky = sh / 11520.0;
  // At the design height of 11520 fonts keep their size; otherwise they follow the width, e.g.
  // 28800 / 16000 = 1.8.
  f.kf = sh == 11520.0f ? 1.0 : sw / 16000.0;
  return f;
}

void Ridimensiona(Window& w) {
  const PixelSize px = w.platform.screen->size_px();
  const float sw = static_cast<float>(px.width) * kTwipsPerPixel;
  const float sh = static_cast<float>(px.height) * kTwipsPerPixel;
  const ScaleFactors f = scale_factors(sw, sh);
  for (const Scaled& s : scaled_elements(w.elements, w.ids)) {
    Element& e = w.elements.edit(s.id);
    e.height = static_cast<float>(e.height * f.ky);
    e.top = static_cast<float>(e.top * f.ky);
    // The shift is added before the kx multiply, but dx is non-zero only when kx is 1, so the two
    // never combine; top and height always scale by ky.
    if (s.on_window) e.left = static_cast<float>(e.left + f.dx);
    if (f.kx != 1) {
      e.left = static_cast<float>(e.left * f.kx);
      e.width = static_cast<float>(e.width * f.kx);
    }
    if (s.font) e.font_size = static_cast<float>(e.font_size * f.kf);
  }
  // The pause cover is left out of the list and takes the screen size itself, not the kx or ky
  // factors.
  cover_screen(w, sw, sh, f);
}

}  // namespace tramberla
