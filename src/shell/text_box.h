// One line of editable text, as a player expects of a name box.
#pragma once

#include <string_view>

namespace tramberla {

struct Window;

// Backspace 8, Delete 46, Left 37, Right 39, Home 36, End 35.
void text_box_key(Window& w, int key_code);
void text_box_insert(Window& w, std::string_view utf8);

}  // namespace tramberla
