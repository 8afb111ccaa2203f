/*
 * Builds the window's design as a table of elements measured in twips, each with a kind, a
 * container, a stacking layer and an index within its name. A Builder fills every element from a
 * common base, adds it to the table and returns its id, which the build steps keep in the ids
 * record. Panels are built first so their ids can serve as containers, then the window's own cards
 * and captions, then the pause panel. Click handlers are attached last, to ids already stored.
 */
#include "window/layout.h"

#include <string>

#include "window/window.h"

namespace tramberla {
namespace {

// Stacking layers: on the window, frames under pictures under captions under
// the click areas; panels above all of them, in this order.
enum Layer {
  // Window elements take layers 0..3, and a lower layer lies under a higher one.
  kFrameLayer = 0,
  kPictureLayer = 1,
  kCaptionLayer = 2,
  kClickLayer = 3,
  // The panels start at 10, above every window layer, so an open panel covers the table.
  kClassificaLayer = 10,
  kRegoleLayer = 11,
  kCasellaLayer = 12,
  kEsciLayer = 13,
  // The splash lies above every other panel except the pause panel.
  kSplashLayer = 14,
  kPausaLayer = 15,
};

// Left, top, width and height in twips, as the design gives them.
struct Rect {
  float left, top, width, height;
};

// A line of Times New Roman or Arial is about 1.15 times the font's size,
// and a point is 20 twips.
constexpr float kLineTwipsPerPoint = 23.0f;

// Decided on the design's own sizes, where each caption was meant to look
// right: a box with room for two lines holds wrapped text, any other keeps
// its caption on one line (a long name in a leaderboard cell must not wrap
// into half a second line).
bool holds_one_line(float height, float points) { return height < 2 * kLineTwipsPerPoint * points; }

class Builder {
 public:
  explicit Builder(ElementTable& t) : t_(t) {}

  // A panel has no container and no index, and is opaque tan unless changed afterwards, as the
  // splash and pause panels are.
  int panel(std::string name, Rect r, int layer, bool visible) {
    Element e = base(std::move(name), -1, ElementKind::Panel, kNoContainer, r);
    e.back = colors::kTan;
    e.opaque = true;
    e.layer = layer;
    e.visible = visible;
    return t_.add(std::move(e));
  }

  // The layer defaults to the picture layer; the click areas pass the click layer instead.
  int picture(std::string name, int index, int container, Rect r, bool outline, int layer = kPictureLayer) {
    Element e = base(std::move(name), index, ElementKind::Picture, container, r);
    e.outline = outline;
    e.layer = layer;
    return t_.add(std::move(e));
  }

  // A rounded frame filled with the given colour on the bottom layer, under its card's picture.
  int frame(std::string name, int index, int container, Rect r, Rgb fill) {
    Element e = base(std::move(name), index, ElementKind::RoundRect, container, r);
    e.back = fill;
    e.filled = true;
    e.layer = kFrameLayer;
    return t_.add(std::move(e));
  }

  int label(std::string name, int index, int container, Rect r, float size, Rgb fore, std::string caption,
            bool opaque = false, Rgb back = colors::kWhite) {
    Element e = base(std::move(name), index, ElementKind::Label, container, r);
    e.font_size = size;
    // Decided from the design height: lblScritteVarie(0), 405 high at 14.25 points, is under 2 ×
    // 23 × 14.25 = 655.5, so it keeps one line, while the rules text, 7365 high, wraps.
    e.one_line = holds_one_line(r.height, size);
    e.fore = fore;
    e.caption = std::move(caption);
    e.opaque = opaque;
    // The back colour is stored even when the label is transparent.
    e.back = back;
    e.layer = kCaptionLayer;
    return t_.add(std::move(e));
  }

  int text_box(std::string name, int container, Rect r) {
    Element e = base(std::move(name), -1, ElementKind::TextBox, container, r);
    // On the click layer, so the box lies above the captions of its panel.
    e.layer = kClickLayer;
    return t_.add(std::move(e));
  }

  // Lets later steps change what the methods above set by default.
  Element& edit(int id) { return t_.edit(id); }

 private:
  static Element base(std::string name, int index, ElementKind kind, int container, Rect r) {
    Element e;
    e.name = std::move(name);
    e.index = index;
    e.kind = kind;
    e.container = container;
    // The design position is kept apart from the live one, so that moving an element, as the
    // scratch row is moved, still leaves its design place known.
    e.left = e.design_left = r.left;
    e.top = e.design_top = r.top;
    e.width = r.width;
    e.height = r.height;
    return e;
  }
  ElementTable& t_;
};

// Short enough to stay on the blackboard of the corner picture at every
// screen shape: on a wide screen the font grows with the width while the
// board grows with the height only.
constexpr std::string_view kCreditCorner = "Tramberla\n\nmemoria e\nbuoni affari";
constexpr std::string_view kCreditPortrait = "Il banditore di Tramberla";
constexpr std::string_view kCreditBottom = "Grazie per aver fatto acquisti al nostro banco!";

void build_window_elements(Builder& b, ElementIds& ids) {
  // Corner cards: frames, pictures, their captions and the click areas.
  struct Corner {
    Rect frame;
    Rgb fill;
    Rect picture;
    bool outline;
  };
  // The left column stands at 210 and the right one at 12705. The top two corners hold a larger
  // picture on a narrower margin, and the four below hold card-sized, outlined pictures.
  const Corner corners[6] = {
      {{210, 315, 2355, 3450}, colors::kWhite, {308, 413, 2160, 3255}, false},
      {{210, 3990, 2355, 3450}, colors::kWhite, {450, 4245, 1875, 2940}, true},
      {{210, 7665, 2355, 3450}, colors::kWhite, {450, 7920, 1875, 2940}, true},
      {{12705, 315, 2355, 3450}, colors::kCream, {12803, 413, 2160, 3255}, false},
      {{12705, 3990, 2355, 3450}, colors::kWhite, {12945, 4245, 1875, 2940}, true},
      {{12705, 7665, 2355, 3450}, colors::kWhite, {12945, 7920, 1875, 2940}, true},
  };
  for (int i = 0; i < 6; ++i) {
    ids.ShpIniziale[i] = b.frame("ShpIniziale", i, kNoContainer, corners[i].frame, corners[i].fill);
    ids.ImgIniziale[i] = b.picture("ImgIniziale", i, kNoContainer, corners[i].picture, corners[i].outline);
  }
  // Indexed like the corners: the top two show the corner pictures, the lower right two the red
  // back, and the lower left two no built-in image.
  const BuiltinImage corner_images[6] = {BuiltinImage::CornerLeft,  BuiltinImage::None,    BuiltinImage::None,
                                         BuiltinImage::CornerRight, BuiltinImage::RedBack, BuiltinImage::RedBack};
  for (int i = 0; i < 6; ++i) b.edit(ids.ImgIniziale[i]).builtin = corner_images[i];

  // Slots count from 1 here, so slot s sits at row (s - 1) / 6 and column (s - 1) % 6; slot 8 is
  // row 1, column 1, counted from 0.
  for (int s = 1; s <= kSlots; ++s) {
    const int row = (s - 1) / 6;
    const int col = (s - 1) % 6;
    ids.ShpCarta[s] =
        b.frame("ShpCarta", s, kNoContainer, {kShpCartaLeft[col], kShpCartaTop[row], 2355, 3450}, colors::kWhite);
    ids.ImgCarta[s] = b.picture("ImgCarta", s, kNoContainer, {kImgCartaLeft[col], kImgCartaTop[row], 1875, 2940}, true);
    // The table's frames and pictures start hidden.
    b.edit(ids.ShpCarta[s]).visible = false;
    b.edit(ids.ImgCarta[s]).visible = false;
  }

  ids.lblScritteVarie[0] = b.label("lblScritteVarie", 0, kNoContainer, {555, 6665, 1635, 405}, 14.25f, colors::kWhite,
                                   std::string(kAudioOn), true, colors::kRed);
  ids.lblScritteVarie[1] = b.label("lblScritteVarie", 1, kNoContainer, {555, 10330, 1695, 400}, 14.25f, colors::kWhite,
                                   std::string(kMusicOn), true, colors::kRed);
  ids.lblScritteVarie[2] = b.label("lblScritteVarie", 2, kNoContainer, {13020, 6665, 1695, 400}, 14.25f, colors::kWhite,
                                   std::string(kShowLeaderboards), true, colors::kRed);
  ids.lblScritteVarie[3] = b.label("lblScritteVarie", 3, kNoContainer, {13020, 10330, 1695, 400}, 14.25f,
                                   colors::kWhite, "Esci", true, colors::kRed);
  // The corner credit is 2640 high, which is room for two lines, so it wraps and keeps its line
  // breaks.
  ids.lblScritteVarie[8] = b.label("lblScritteVarie", 8, kNoContainer, {13185, 900, 1485, 2640}, 12.0f, colors::kWhite,
                                   std::string(kCreditCorner));

  // Entry 0 stays empty so that ImgClick's indices 1..4 read the array directly; these areas lie
  // over the side captions on the click layer.
  const Rect clicks[5] = {
      {}, {-210, 4095, 2640, 3165}, {315, 7770, 2115, 3165}, {12810, 4200, 2115, 3165}, {12810, 7770, 2115, 3165}};
  for (int i = 1; i <= 4; ++i) ids.ImgClick[i] = b.picture("ImgClick", i, kNoContainer, clicks[i], false, kClickLayer);
}

void build_leaderboards(Builder& b, ElementIds& ids) {
  // Reads the panel's id, so FraClassifica must already be built; build_panels builds it before
  // calling this.
  const int panel = ids.FraClassifica;
  ids.lblScritteVarie[5] =
      b.label("lblScritteVarie", 5, panel, {210, 210, 9465, 750}, 21.75f, colors::kWhite, "Classifiche");
  // Row 0 is the header, rows 1..10 are the ten places and row 11 is a scratch row.
  for (int k = 0; k <= 11; ++k) {
    // Rows stand 630 apart from 840, so row 1 is at 1470 and row 10 at 7140.
    const float top = 840 + 630.0f * static_cast<float>(k);
    const bool header = k == 0;
    const bool entry = k >= 1;
    auto cell = [&](const char* name, Rect r, std::string caption) {
      // Entry cells are opaque on the default white back; header cells stay transparent and
      // italic.
      const int id = b.label(name, k, panel, r, 20.25f, colors::kBlack, std::move(caption), entry);
      Element& e = b.edit(id);
      e.italic = header;
      if (k == 11) {
        // The scratch row: never shown, and outside the panel's visible part.
        e.visible = false;
        // Only the live top moves; the design top stays at 7770.
        e.top = 9000;
      }
      return id;
    };
    std::string name = header ? "Nome" : "Zelvotto";
    ids.lblNomeCosto[k] = cell("lblNomeCosto", {210, top, 2535, 540}, name);
    // The header's Euro cell is a little wider and starts further left than the entry cells.
    ids.lblCosto[k] = header ? cell("lblCosto", {2790, top, 1860, 540}, "Euro")
                             : cell("lblCosto", {2835, top, 1800, 540}, "10000000");
    // The scratch row has no place number.
    if (k <= 10) {
      ids.lblPosizione[k] = b.label("lblPosizione", k, panel, {4620, top, 645, 540}, 20.25f, colors::kBlack,
                                    header ? "P" : std::to_string(k));
      b.edit(ids.lblPosizione[k]).italic = header;
    }
    ids.lblNomeTempo[k] = cell("lblNomeTempo", {5250, top, 2535, 540}, name);
    ids.lblTime[k] = cell("lblTime", {7875, top, 1800, 540}, header ? "Secondi" : "1000000");
  }
  // Below the last place row, which ends at 7680.
  ids.lblRisultatoProva = b.label("lblRisultatoProva", -1, panel, {210, 7980, 9465, 540}, 20.25f, colors::kDarkRed,
                                  std::string(kResultPlaceholder), true);
  b.edit(ids.lblRisultatoProva).italic = true;
}

void build_panels(Builder& b, ElementIds& ids) {
  // FraClassifica and FraRegole share one rectangle, and by layer the rules lie above the
  // leaderboards.
  ids.FraClassifica = b.panel("FraClassifica", {2720, 315, 9840, 8835}, kClassificaLayer, true);
  ids.FraRegole = b.panel("FraRegole", {2720, 315, 9840, 8835}, kRegoleLayer, true);
  ids.FraCasella = b.panel("FraCasella", {2730, 9135, 9840, 1970}, kCasellaLayer, true);
  // The exit question is the only panel here that starts hidden.
  ids.FraEsci = b.panel("FraEsci", {2720, 315, 9840, 10775}, kEsciLayer, false);
  ids.FraSplash = b.panel("FraSplash", {0, 0, 15360, 11520}, kSplashLayer, true);
  // Replaces the panel's default tan.
  b.edit(ids.FraSplash).back = colors::kSage;

  ids.ImgSplash = b.picture("ImgSplash", -1, ids.FraSplash, {0, 0, 15360, 11520}, false);
  b.edit(ids.ImgSplash).builtin = BuiltinImage::Splash;

  ids.lblScritteVarie[6] =
      b.label("lblScritteVarie", 6, ids.FraRegole, {210, 210, 9465, 750}, 21.75f, colors::kWhite, "Regole del Gioco");
  ids.lblScritteVarie[7] =
      b.label("lblScritteVarie", 7, ids.FraRegole, {420, 1155, 8940, 7365}, 15.75f, colors::kBlack, "");

  build_leaderboards(b, ids);

  ids.lblScritteVarie[4] =
      b.label("lblScritteVarie", 4, ids.FraCasella, {945, 0, 8055, 855}, 15.75f, colors::kWhite,
              "Per giocare modifica eventualmente il nome nella casella di testo e poi premi INVIO sulla tastiera ",
              true, colors::kTan);
  b.edit(ids.lblScritteVarie[4]).face = FontFace::Arial;
  ids.TxtGiocatore = b.text_box("TxtGiocatore", ids.FraCasella, {3150, 1050, 3480, 510});
  {
    Element& e = b.edit(ids.TxtGiocatore);
    e.font_size = 18;
    e.fore = colors::kDarkRed;
    e.back = colors::kWhite;
    e.caption = std::string(kBuiltinPlayerName);
    // Disabled at start, so clickable is false for the box: the focus a click gives it is dropped
    // at once, and typed text is refused.
    e.enabled = false;
  }

  const int esci = ids.FraEsci;
  ids.lblScritteVarie[9] = b.label("lblScritteVarie", 9, esci, {210, 210, 9465, 750}, 21.75f, colors::kDarkBlue,
                                   "Vuoi davvero uscire dal Gioco?");
  // Indices 0 for Sì and 1 for No are the answer numbers that ExitChoice uses.
  ids.lblEsci[0] =
      b.label("lblEsci", 0, esci, {3780, 1365, 1065, 540}, 21.75f, colors::kBlack, "Sì", true, colors::kCream);
  ids.lblEsci[1] =
      b.label("lblEsci", 1, esci, {5040, 1365, 1065, 540}, 21.75f, colors::kBlack, "No", true, colors::kCream);
  ids.ImgZv = b.picture("ImgZv", -1, esci, {3255, 2625, 3375, 3375}, true);
  b.edit(ids.ImgZv).builtin = BuiltinImage::Portrait;
  ids.lblScritteVarie[11] = b.label("lblScritteVarie", 11, esci, {3255, 6300, 3375, 435}, 14.25f, colors::kWhite,
                                    std::string(kCreditPortrait));
  // Built as a frame, then made into a 2-pixel white outline with no fill.
  ids.ShpRiquadro = b.frame("ShpRiquadro", -1, esci, {1260, 7035, 7260, 2955}, colors::kWhite);
  {
    Element& e = b.edit(ids.ShpRiquadro);
    e.filled = false;
    e.fore = colors::kWhite;
    e.outline_px = 2;
  }
  ids.lblScritteVarie[10] = b.label("lblScritteVarie", 10, esci, {1950, 7245, 6000, 2955}, 14.25f, colors::kBlack, "");
  b.edit(ids.lblScritteVarie[10]).bold = false;
  ids.lblScritteVarie[12] =
      b.label("lblScritteVarie", 12, esci, {210, 10185, 9465, 435}, 14.25f, colors::kWhite, std::string(kCreditBottom));
}

// Over the whole window, so that a paused game shows none of its cards.
void build_pause_panel(Builder& b, ElementIds& ids) {
  // Hidden at start, on the highest layer.
  ids.FraPausa = b.panel("FraPausa", {0, 0, 15360, 11520}, kPausaLayer, false);
  b.edit(ids.FraPausa).back = colors::kNight;
  ids.lblPausa[0] = b.label("lblPausa", 0, ids.FraPausa, {6300, 4400, 3200, 1300}, 48, colors::kWhite, "Pausa");
  ids.lblPausa[1] = b.label("lblPausa", 1, ids.FraPausa, {4300, 6000, 7400, 500}, 18, colors::kWhite,
                            "Fai clic o premi un tasto per continuare");
}

}  // namespace

void build_design_layout(Window& w) {
  Builder b(w.elements);
  build_panels(b, w.ids);
  build_window_elements(b, w.ids);
  build_pause_panel(b, w.ids);
  // The handler is stored on the element as its enum's number.
  auto handled_by = [&](int id, ClickHandler handler) { b.edit(id).click_handler = static_cast<int>(handler); };
  for (int s = 1; s <= kSlots; ++s) handled_by(w.ids.ImgCarta[s], ClickHandler::Card);
  for (int i = 1; i <= 4; ++i) handled_by(w.ids.ImgClick[i], ClickHandler::SideMenu);
  for (int id : w.ids.lblEsci) handled_by(id, ClickHandler::ExitAnswer);
  handled_by(w.ids.TxtGiocatore, ClickHandler::NameBox);
}

}  // namespace tramberla
