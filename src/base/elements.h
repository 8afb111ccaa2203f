// Every visible element of the window as plain data: what it is, where it
// lies (twips, relative to its container), how it looks and whether it is
// shown. The logic only edits this table; a front end draws it.
#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tramberla {

enum class ElementKind { Panel, Picture, Label, TextBox, RoundRect };

enum class FontFace { TimesNewRoman, Arial };

// Images that are part of the program itself rather than of the data tree.
enum class BuiltinImage { None, Splash, CornerLeft, CornerRight, RedBack, Portrait };

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colors {
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kRed{255, 0, 0};
inline constexpr Rgb kBlue{17, 17, 227};
inline constexpr Rgb kDarkRed{192, 0, 0};
inline constexpr Rgb kDarkBlue{0, 0, 192};
inline constexpr Rgb kSage{153, 183, 140};
inline constexpr Rgb kTan{201, 150, 103};
inline constexpr Rgb kCream{255, 255, 236};
inline constexpr Rgb kNight{34, 45, 64};
}  // namespace colors

inline constexpr int kNoContainer = -1;  // lies directly on the window

struct Element {
  std::string name;
  int index = -1;  // -1: not part of an array
  ElementKind kind = ElementKind::Label;
  int container = kNoContainer;  // element id of the holding panel

  // Twips, relative to the container; single precision like the layout's
  // own arithmetic.
  float left = 0, top = 0, width = 0, height = 0;
  // Where the layout put it, for start-up to put it back before scaling.
  float design_left = 0, design_top = 0;

  Rgb back = colors::kWhite;
  Rgb fore = colors::kBlack;
  bool opaque = false;  // labels: filled background; panels are always opaque

  FontFace face = FontFace::TimesNewRoman;
  float font_size = 0;  // points; 0 for elements without text
  bool bold = true;
  bool italic = false;

  std::string caption;  // label caption or the text box's text (UTF-8)
  // Labels: the caption keeps to one line, cut with an ellipsis where it is
  // too long, instead of wrapping onto lines its box has no room for.
  bool one_line = false;

  std::string picture;  // path of a picture file as built, empty for none
  BuiltinImage builtin = BuiltinImage::None;
  bool outline = false;  // pictures: one-pixel black outline
  bool filled = true;    // rounded rectangles: filled, else outline only
  int outline_px = 1;    // rounded rectangles drawn as outline only

  bool visible = true;
  bool enabled = true;
  // Which of the game's click handlers a click on it goes to; 0 for none.
  // The game names the kinds; the table only keeps them.
  int click_handler = 0;

  int layer = 0;          // stacking among the elements of the same container
  uint64_t revision = 0;  // last change, for redrawing only what changed
};

class ElementTable {
 public:
  int add(Element element);

  int size() const { return static_cast<int>(elements_.size()); }
  const Element& at(int id) const {
    assert(id >= 0 && id < size() && "no such element");
    return elements_[id];
  }
  // Every change goes through here so that the table knows what to redraw.
  Element& edit(int id);
  uint64_t revision() const { return revision_; }

  std::optional<int> find(std::string_view name, int index = -1) const;

  // Shown on screen: the element and every panel that holds it are visible.
  bool shown(int id) const;

  // Absolute rectangle in twips (containers' offsets added).
  float abs_left(int id) const;
  float abs_top(int id) const;

  // The element that takes a click at a point of the window (twips), by
  // stacking order; nullopt for the bare window background.
  std::optional<int> hit_test(float x, float y) const;

  // Ids in drawing order: window elements from the bottom layer up, then the
  // panels from the lowest up, each followed by its own children.
  std::vector<int> draw_order() const;

  const std::vector<int>& children(int panel) const;

 private:
  static std::string key(std::string_view name, int index);
  std::vector<Element> elements_;
  std::unordered_map<std::string, int> by_name_;
  std::unordered_map<int, std::vector<int>> children_;
  uint64_t revision_ = 0;
};

}  // namespace tramberla
