// The side menu, the window background and the exit panel.
#pragma once

namespace tramberla {

struct Window;

void ImgClick_Click(Window& w, int index);
void Form_Click(Window& w);
void Form_KeyDown(Window& w, int key_code, int shift);
void lblEsci_Click(Window& w, int index);
void TmrEsci_Timer(Window& w);

}  // namespace tramberla
