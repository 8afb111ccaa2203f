/*
 * Holds the window's elements in a vector whose positions are their ids. Beside it are a map from
 * name and index to id, and a map from each container id to the ids it holds, with the window's
 * own under kNoContainer. Every add and edit stamps the element with the next value of one shared
 * revision counter. Since positions are relative to the container, shown, abs_left and abs_top
 * walk up the container chain, and draw_order and hit_test rebuild the stacking on every call.
 */
#include "base/elements.h"

#include <algorithm>
#include <cassert>

namespace tramberla {
namespace {

// Left and top edges count as inside, right and bottom edges do not: a box at left 0, width 100
// holds x 99.9 but not x 100.
bool inside(float x, float y, float left, float top, float width, float height) {
  return x >= left && y >= top && x < left + width && y < top + height;
}

// Rounded rectangles take no clicks: they let them through to whatever lies
// beneath, in the end the window background.
bool takes_clicks(const Element& e) { return e.kind != ElementKind::RoundRect; }

}  // namespace

// Name "Card" with index 3 keys as "Card(3)"; any negative index keys as the bare name.
std::string ElementTable::key(std::string_view name, int index) {
  std::string k(name);
  if (index >= 0) k += "(" + std::to_string(index) + ")";
  return k;
}

// The id is the vector position before the push. A second element with the same key replaces the
// first in the name map only, so find then answers the newer one while both stay in the table.
int ElementTable::add(Element element) {
  const int id = size();
  element.revision = ++revision_;
  by_name_[key(element.name, element.index)] = id;
  children_[element.container].push_back(id);
  elements_.push_back(std::move(element));
  return id;
}

// The revision goes up on each call, whether or not the caller then changes anything; the
// reference lasts only until the next add, which may move the vector's storage.
Element& ElementTable::edit(int id) {
  assert(id >= 0 && id < size() && "no such element");
  elements_[id].revision = ++revision_;
  return elements_[id];
}

std::optional<int> ElementTable::find(std::string_view name, int index) const {
  auto it = by_name_.find(key(name, index));
  if (it == by_name_.end()) return std::nullopt;
  return it->second;
}

bool ElementTable::shown(int id) const {
  for (int cur = id; cur != kNoContainer; cur = elements_[cur].container) {
    if (!elements_[cur].visible) return false;
  }
  return true;
}

// A child at left 100 in a panel at left 1000 lies at 1100.
float ElementTable::abs_left(int id) const {
  float x = 0;
  for (int cur = id; cur != kNoContainer; cur = elements_[cur].container) x += elements_[cur].left;
  return x;
}

float ElementTable::abs_top(int id) const {
  float y = 0;
  for (int cur = id; cur != kNoContainer; cur = elements_[cur].container) y += elements_[cur].top;
  return y;
}

const std::vector<int>& ElementTable::children(int panel) const {
  static const std::vector<int> kNone;
  auto it = children_.find(panel);
  return it == children_.end() ? kNone : it->second;
}

// stable_sort keeps elements of equal layer in the order they were added. Window-level non-panels
// come before every panel whatever their layers.
std::vector<int> ElementTable::draw_order() const {
  auto by_layer = [this](std::vector<int> ids) {
    std::stable_sort(ids.begin(), ids.end(), [this](int a, int b) { return elements_[a].layer < elements_[b].layer; });
    return ids;
  };
  std::vector<int> order;
  std::vector<int> panels;
  for (int id : by_layer(children(kNoContainer))) {
    if (elements_[id].kind == ElementKind::Panel) {
      panels.push_back(id);
    } else {
      order.push_back(id);
    }
  }
  for (int panel : panels) {
    order.push_back(panel);
    for (int child : by_layer(children(panel))) order.push_back(child);
  }
  return order;
}

// Panels are tested for visibility only, not for being enabled, and a click inside a panel that
// misses its children goes to the panel. A child at 100,50 sized 200 by 100 in a panel at 1000,500
// takes x from 1100 up to 1300.
std::optional<int> ElementTable::hit_test(float x, float y) const {
  const std::vector<int> order = draw_order();
  // The topmost element wins: walk the drawing order backwards. A panel hides
  // what lies beneath it, so the first visible panel under the point decides,
  // and only its own children compete with it.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const int id = *it;
    const Element& e = elements_[id];
    if (e.kind != ElementKind::Panel || e.container != kNoContainer || !e.visible) continue;
    if (!inside(x, y, e.left, e.top, e.width, e.height)) continue;
    const std::vector<int> kids = [&] {
      std::vector<int> k = children(id);
      std::stable_sort(k.begin(), k.end(), [this](int a, int b) { return elements_[a].layer < elements_[b].layer; });
      return k;
    }();
    for (auto kid = kids.rbegin(); kid != kids.rend(); ++kid) {
      const Element& c = elements_[*kid];
      if (!c.visible || !c.enabled || !takes_clicks(c)) continue;
      if (inside(x, y, e.left + c.left, e.top + c.top, c.width, c.height)) return *kid;
    }
    return id;
  }
  // Reached only when no visible window-level panel covers the point, so such a panel always beats
  // a window-level non-panel.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const Element& e = elements_[*it];
    if (e.container != kNoContainer || e.kind == ElementKind::Panel) continue;
    if (!e.visible || !e.enabled || !takes_clicks(e)) continue;
    if (inside(x, y, e.left, e.top, e.width, e.height)) return *it;
  }
  return std::nullopt;
}

}  // namespace tramberla
