// The window as designed: every element with its design rectangle (twips of
// the 15360 x 11520 design area), colours, font and caption.
#pragma once

#include <string_view>

#include "base/elements.h"

namespace tramberla {

struct Window;

void build_design_layout(Window& w);

// What a click on an element does, set by the layout on every element that
// takes clicks, so that renaming an element cannot silently cut it off.
enum class ClickHandler { None, Card, SideMenu, ExitAnswer, NameBox };
inline ClickHandler click_handler(const Element& e) { return static_cast<ClickHandler>(e.click_handler); }

inline constexpr float kDesignWidth = 15360;
inline constexpr float kDesignHeight = 11520;

// Texts of the program that several places show.
inline constexpr std::string_view kBuiltinPlayerName = "Giocatore";
inline constexpr std::string_view kResultPlaceholder = "Qui appariranno i risultati della Partita";

// Design positions of the table places, columns 0..5 and rows 0..2.
inline constexpr float kShpCartaLeft[6] = {210, 2710, 5210, 7710, 10210, 12705};
inline constexpr float kImgCartaLeft[6] = {450, 2950, 5450, 7950, 10450, 12945};
inline constexpr float kShpCartaTop[3] = {315, 3990, 7665};
inline constexpr float kImgCartaTop[3] = {570, 4245, 7920};

}  // namespace tramberla
