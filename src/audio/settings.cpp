/*
 * Loads and saves the settings file as three quoted values: the player's name and the two switch
 * captions. Loading converts each value from CP1252 to UTF-8 into its caption. Saving writes the
 * three captions back as quoted lines in a single atomic write.
 */
#include "audio/settings.h"

#include <string>

#include "base/fatal_error.h"
#include "base/text_file.h"
#include "window/window.h"

namespace tramberla {

void CaricaImpostazioni(Window& w) {
  const std::string path = w.data_path(kSettingsFile);
  const std::string bytes = w.platform.files->read_whole(path);
  QuotedValueReader reader(bytes);
  const int targets[3] = {w.ids.TxtGiocatore, w.ids.lblScritteVarie[0], w.ids.lblScritteVarie[1]};
  for (int i = 0; i < 3; ++i) {
    std::optional<std::string> value = reader.next();
    // Fewer than three values stops start-up with the count that was found. Values after the third
    // are never read.
    if (!value) fail_file("leggere", path, "il file termina dopo " + std::to_string(i) + " valori invece di 3");
    w.set_caption(targets[i], cp1252_to_utf8(*value));
  }
}

void SalvaImpostazioni(Window& w) {
  const std::string bytes = quoted_line(w.elements.at(w.ids.TxtGiocatore).caption) +
                            quoted_line(w.elements.at(w.ids.lblScritteVarie[0]).caption) +
                            quoted_line(w.elements.at(w.ids.lblScritteVarie[1]).caption);
  w.platform.files->write_atomically(w.data_path(kSettingsFile), bytes);
}

}  // namespace tramberla
