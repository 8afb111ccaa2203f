/*
 * Handles clicks on the side menu's cards and on the window background. ImgClick_Click chooses by
 * index: 1 and 2 flip the audio and music switches, 3 swaps the rules and leaderboard frames
 * unless the exit panel is up, and 4 opens or closes the exit panel; any other index does nothing.
 * Sounds play only while sound is on, and each change is spoken.
 */
#include "audio/sounds.h"
#include "menu/menu.h"
#include "speech/speech.h"
#include "window/window.h"

namespace tramberla {
namespace {

// A switch shows its state three times over: caption, its colour, and the
// colour of the card back above it. Any caption but the "on" text counts as
// off, so a hand-edited one turns on at the first press.
void flip_switch(Window& w, int caption, int picture, std::string_view on_text, std::string_view off_text) {
  if (w.sound_on()) SuonaCanale(w, kChannelClick);
  // The new state: true unless the caption already holds the on text, so pressing an on switch
  // gives off_text, blue and the blue card back.
  const bool on = w.elements.at(caption).caption != on_text;
  w.set_caption(caption, on ? on_text : off_text);
  w.set_back(caption, on ? colors::kRed : colors::kBlue);
  w.set_picture(picture, w.card_back_path(on ? CardBack::Red : CardBack::Blue));
  say(w, on ? on_text : off_text);
}

}  // namespace

void set_exit_button(Window& w, bool down) {
  w.set_back(w.ids.lblScritteVarie[3], down ? colors::kBlue : colors::kRed);
  w.set_picture(w.ids.ImgIniziale[5], w.card_back_path(down ? CardBack::Blue : CardBack::Red));
}

void ImgClick_Click(Window& w, int index) {
  const ElementIds& ids = w.ids;
  switch (index) {
    case 1:
      flip_switch(w, ids.lblScritteVarie[0], ids.ImgIniziale[1], kAudioOn, kAudioOff);
      break;
    case 2:
      flip_switch(w, ids.lblScritteVarie[1], ids.ImgIniziale[2], kMusicOn, kMusicOff);
      break;
    case 3:
      // While the exit panel is up, the swap is refused and a tic plays instead of the click.
      if (w.elements.at(ids.FraEsci).visible) {
        if (w.sound_on()) SuonaCanale(w, kChannelTic);
        break;
      }
      if (w.sound_on()) SuonaCanale(w, kChannelClick);
      // The caption names the frame that the next press would show, so it is set to the other
      // frame's name.
      if (!w.rules_shown()) {
        w.set_caption(ids.lblScritteVarie[2], kShowLeaderboards);
        w.hide(ids.FraClassifica);
        w.show(ids.FraRegole);
        say(w, w.elements.at(ids.lblScritteVarie[6]).caption);
      } else {
        w.set_caption(ids.lblScritteVarie[2], kShowRules);
        w.hide(ids.FraRegole);
        w.show(ids.FraClassifica);
        say(w, w.elements.at(ids.lblScritteVarie[5]).caption);
      }
      break;
    case 4:
      if (w.sound_on()) SuonaCanale(w, kChannelClick);
      if (w.exit_button_down()) {
        set_exit_button(w, false);
        w.hide(ids.FraEsci);
      } else {
        set_exit_button(w, true);
        w.show(ids.FraEsci);
        say(w, w.elements.at(ids.lblScritteVarie[9]).caption);
      }
      break;
    default:
      break;
  }
}

void Form_Click(Window& w) {
  if (w.sound_on()) SuonaCanale(w, kChannelTic);
}

}  // namespace tramberla
