// The side menu, the window background and the exit panel.
#pragma once

namespace tramberla {

struct Window;

void ImgClick_Click(Window& w, int index);
void Form_Click(Window& w);
void Form_KeyDown(Window& w, int key_code, int shift);
void lblEsci_Click(Window& w, int index);
// The exit button's look: blue with a blue card above it while its panel is
// up, red otherwise.
void set_exit_button(Window& w, bool down);
void TmrEsci_Timer(Window& w);

}  // namespace tramberla
