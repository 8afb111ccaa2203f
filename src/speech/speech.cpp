/*
 * Speaks through the platform only while the voice is on, and remembers the last slot spoken of so
 * its price can be repeated. It also loads and stores the on/off choice; voice_on_at_start keeps
 * the file's value, so the exit writes only a change.
 */
#include "speech/speech.h"

#include <optional>
#include <string>

#include "base/text_file.h"
#include "speech/words.h"
#include "window/window.h"

namespace tramberla {

void say(Window& w, std::string_view text) {
  if (w.voice_on && w.platform.speech) w.platform.speech->say(text);
}

void say_slot(Window& w, int slot) {
  w.voice_slot = slot;
  say(w, slot_words(w, slot));
}

void say_price(Window& w, int slot) {
  w.voice_slot = slot;
  say(w, price_words(w, slot));
}

void say_price_again(Window& w) {
  if (w.voice_slot != kNoSlot) say_price(w, w.voice_slot);
}

void hush(Window& w) {
  if (w.voice_on && w.platform.speech) w.platform.speech->stop();
}

void toggle_voice(Window& w) {
  // The off words are said before the switch and the on words after it, so both are spoken while
  // the voice is on.
  if (w.voice_on) say(w, voice_words(false));
  w.voice_on = !w.voice_on;
  if (w.voice_on) say(w, voice_words(true));
}

void CaricaVoce(Window& w) {
  const std::string path = w.data_path(kVoiceFile);
  Files& files = *w.platform.files;
  // What a save killed midway left beside it goes first (only while this
  // run holds the folder).
  files.remove_stale_temporaries(path);
  bool on = false;
  if (files.stored_name(path)) {
    const std::string bytes = files.read_whole(path);
    QuotedValueReader reader(bytes);
    const std::optional<std::string> value = reader.next();
    // Anything else reads as off, as a hand-edited switch caption does.
    on = value && cp1252_to_utf8(*value) == "Sì";
  }
  w.voice_on = w.voice_on_at_start = on;
  // The command line overrides the running choice but not voice_on_at_start, so a choice that
  // differs from the file is written at exit.
  if (w.platform.speech_wanted) w.voice_on = *w.platform.speech_wanted;
}

void SalvaVoce(Window& w) {
  if (w.voice_on == w.voice_on_at_start) return;
  w.platform.files->write_atomically(w.data_path(kVoiceFile), quoted_line(w.voice_on ? "Sì" : "No"));
  // Updated so that a second call writes nothing more.
  w.voice_on_at_start = w.voice_on;
}

}  // namespace tramberla
