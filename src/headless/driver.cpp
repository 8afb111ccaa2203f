/*
 * Runs the game without a real window, driven by text commands. A Driver builds a Window on its
 * own clock, audio player, speech, pictures, files and screen objects. start runs Form_Load.
 * execute hands each line to run, which turns it into clicks, taps, keys, typed text, focus
 * changes, closing or elapsed time for the window. After each command it keeps the name box's
 * caret in view. get answers queries about timers, the kVariables table of game state, or element
 * properties. A FatalError or a closed window ends the run: the claimed folders are released, and
 * every later command is refused.
 */
#include "headless/driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "base/fatal_error.h"
#include "base/keys.h"
#include "base/number_text.h"
#include "engine/engine.h"
#include "game/game.h"
#include "headless/box_layout.h"
#include "platform/data_folders.h"
#include "platform/native.h"
#include "window/scaling.h"
#include "window/text_box.h"

namespace tramberla {
namespace {

// Words are split on whitespace, so runs of spaces count as one break, and a blank line gives no
// words.
std::vector<std::string> split_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The whole string must be a number: "12x" is rejected, and so is a value too large for long long,
// whose exception is caught.
std::optional<long long> parse_int(const std::string& s) {
  if (s.empty()) return std::nullopt;
  size_t used = 0;
  try {
    const long long v = std::stoll(s, &used);
    if (used != s.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

// Empty parts are dropped, so "a;;b;" yields "a" and "b". Parts are appended to what out already
// holds.
std::string split_list(const std::string& list, std::vector<std::string>& out) {
  size_t start = 0;
  while (start <= list.size()) {
    const size_t semi = list.find(';', start);
    const std::string part = list.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
    if (!part.empty()) out.push_back(part);
    if (semi == std::string::npos) break;
    start = semi + 1;
  }
  return {};
}

// Prints two decimals, then trims trailing zeros and the point: 12.50 gives "12.5", 3.00 gives
// "3", and -0.001 gives "-0.00", then "-0", then "0".
std::string number(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string rgb(Rgb c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

// Characters, not bytes, before a byte offset of UTF-8 text.
size_t characters(const std::string& s, size_t bytes) {
  size_t n = 0;
  // A byte counts unless it is a UTF-8 continuation byte (10xxxxxx), so "è" counts once. An offset
  // past the end stops at the text's end.
  for (size_t i = 0; i < std::min(bytes, s.size()); ++i) n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
  return n;
}

std::string yes_no(bool b) { return b ? "Sì" : "No"; }
std::string flag(bool b) { return b ? "1" : "0"; }
std::string maybe(int v) { return v == 0 ? "" : std::to_string(v); }

// The game's variables under their names in the driver's language (the
// glossary in window/game_state.h) and counted as it counts them: slots
// 1..18, the attempt's clicks 1..3, tunes and playlist positions 1..17,
// cards by their picture's number, and index 0 of lblScelti, lblCarta,
// lblPrezzo, lblMusica and lblScelte for a count or a total. Empty fields
// answer "".
constexpr int nth(int k) { return k - 1; }  // the k-th, k from 1
// card_text answers 0 for no card, while maybe_card and the other maybe_ helpers answer an empty
// string.
std::string card_text(int card) { return std::to_string(card == kNoCard ? 0 : card_number(card)); }
std::string maybe_card(int card) { return card == kNoCard ? "" : std::to_string(card_number(card)); }
std::string maybe_slot(int slot) { return slot == kNoSlot ? "" : std::to_string(slot_number(slot)); }
std::string maybe_tune(int tune) { return tune == kNoTune ? "" : std::to_string(tune_number(tune)); }
// Playlist positions are 0-based inside the game: position 0 is reported as 1, and kNotStarted as
// 0.
std::string position_text(int position) { return std::to_string(position == Playlist::kNotStarted ? 0 : position + 1); }

struct Indices {
  int first, last;
};
// Here first is greater than last, so indexed() is false and an entry with this range takes no
// index.
constexpr Indices kNoIndex{1, 0};

struct Variable {
  std::string_view name;
  Indices indices;
  // The answer without a property, or with `value_property`; none for a
  // variable that is only a mark.
  std::string (*value)(const Window&, int index) = nullptr;
  bool (*mark)(const Window&, int index) = nullptr;  // the answer to "mark"
  std::string_view value_property = {};
  bool indexed() const { return indices.first <= indices.last; }
  bool takes(int k) const { return k >= indices.first && k <= indices.last; }
};

using W = const Window&;

// A name can have two entries, one for index 0 (a count or total) and one for 1..N. The lookup
// uses the first entry whose range fits. An entry with only a mark answers with that mark's flag.
const Variable kVariables[] = {
    {"lblNumero", {1, kDeck}, nullptr, [](W w, int n) { return w.deal.drawn[card_of_number(n)]; }},
    {"lblScelti", {0, 0}, [](W w, int) { return std::to_string(w.deal.articles_drawn); }, [](W, int) { return false; }},
    {"lblScelti",
     {1, kSlots},
     [](W w, int k) { return card_text(w.deal.copies[nth(k)].card); },
     [](W w, int k) { return w.deal.copies[nth(k)].placed; }},
    {"lblCarta", {0, 0}, [](W w, int) { return std::to_string(w.deal.slots_filled); }, [](W, int) { return false; }},
    {"lblCarta",
     {1, kSlots},
     [](W w, int s) { return card_text(w.table.slots[slot_of_number(s)].card); },
     [](W w, int s) { return w.table.slots[slot_of_number(s)].face_up; }},
    {"lblPrezzo", {0, 0}, [](W w, int) { return format_number(w.money.spent); }},
    {"lblPrezzo", {1, kSlots}, [](W w, int s) { return format_number(w.money.price_level[slot_of_number(s)]); }},
    {"lblTempo", kNoIndex, [](W w, int) { return std::to_string(w.clock.seconds); },
     [](W w, int) { return w.clock.running; }},
    {"lblClick", {1, kCopiesPerArticle}, [](W w, int k) { return maybe_slot(w.attempt.slots[nth(k)]); }},
    {"lblNClick", kNoIndex, [](W w, int) { return std::to_string(w.attempt.turned); }},
    {"lblPrimoClick", kNoIndex, [](W w, int) { return maybe_card(w.attempt.first_card); }},
    {"lblPuoiGiocare", kNoIndex, [](W w, int) { return yes_no(w.table.open); }},
    {"lblSulTavolo", kNoIndex, [](W w, int) { return maybe(w.attempt.on_table); }},
    {"lblRicopri", kNoIndex, [](W w, int) { return std::to_string(w.attempt.done); }},
    {"lblTrisRisolti", kNoIndex, [](W w, int) { return std::to_string(w.table.triples_removed); }},
    {"lblDistribuisci", kNoIndex, [](W w, int) { return std::to_string(w.deal.slots_shown); }},
    {"lblDorso", kNoIndex, [](W w, int) { return std::string(w.back == CardBack::Red ? "R" : "B"); }},
    {"lblDir", kNoIndex, [](W w, int) { return w.data_root; }},
    {"lblMusica", {0, 0}, [](W w, int) { return std::to_string(w.playlist.placed_count); }},
    {"lblMusica", {1, kTunes}, nullptr, [](W w, int t) { return w.playlist.placed[tune_of_number(t)]; }},
    {"lblScelte", {0, 0}, [](W w, int) { return position_text(w.playlist.position); }},
    {"lblScelte", {1, kTunes}, [](W w, int p) { return maybe_tune(w.playlist.order[nth(p)]); }},
    {"lblDurata", kNoIndex,
     [](W w, int) { return w.playlist.seconds_left ? std::to_string(*w.playlist.seconds_left) : std::string(); }},
    {"Voce", kNoIndex, [](W w, int) { return yes_no(w.voice_on); }},
    {"mmcAudio", {0, kChannels - 1}, [](W w, int c) { return w.channel_files[c]; }, nullptr, "filename"},
    // The keyboard's: the slot 1..18 under the cursor, marked while it shows;
    // the answer Enter gives the exit question, marked while the screen shows it.
    {"Cursore", kNoIndex, [](W w, int) { return std::to_string(slot_number(w.cursor.slot)); },
     [](W w, int) { return w.cursor.shown; }},
    {"SceltaEsci", kNoIndex, [](W w, int) { return w.elements.at(w.ids.lblEsci[w.exit_choice.answer]).caption; },
     [](W w, int) { return w.exit_choice.by_keys; }},
};

// The answer about a variable; none when the name is no variable's (or
// names one without indices but comes with an index), so that it is looked
// for among the window's elements.
std::optional<std::string> variable(const Window& w, const std::string& name, std::optional<int> index,
                                    const std::string& property) {
  bool named = false;
  for (const Variable& v : kVariables) {
    if (v.name != name) continue;
    named = true;
    // An entry is skipped when its indexing does not match the request, such as lblScelti asked
    // with index 0 against its 1..kSlots entry.
    if (v.indexed() ? !index || !v.takes(*index) : index.has_value()) continue;
    const int i = index.value_or(-1);
    // "mark" is answered only by entries that have a mark; on any other entry it ends in the
    // unknown-property error.
    if (property == "mark" && v.mark) return flag(v.mark(w, i));
    if (property.empty() || property == v.value_property) {
      return v.value ? v.value(w, i) : flag(v.mark(w, i));
    }
    // An unknown property is reported by the first entry that fits, and later entries of the same
    // name are not tried.
    return "error: proprietà sconosciuta: " + property;
  }
  if (!named) return std::nullopt;
  // A known name with an index that no entry takes is reported as out of range. An index on a name
  // that has no indexed entry returns nothing, so "get lblTempo 3" is looked up among the
  // elements.
  for (const Variable& v : kVariables) {
    if (v.name == name && v.indexed()) return "error: indice fuori intervallo per " + name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_driver_options(const std::vector<std::string>& args, DriverOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Options always come in pairs, so a last option without its value is an error.
    if (i + 1 >= args.size()) return "manca il valore di " + a;
    const std::string& v = args[++i];
    if (a == "--seed") {
      const auto n = parse_int(v);
      if (!n || *n < 0) return "seme non valido: " + v;
      out.seed = static_cast<uint64_t>(*n);
    } else if (a == "--time") {
      int h, m, s;
      char extra;
      // The trailing %c catches extra text: "10:00:00x" fills 4 fields and is rejected, while
      // "10:00:00" fills 3.
      if (std::sscanf(v.c_str(), "%d:%d:%d%c", &h, &m, &s, &extra) != 3 || h < 0 || h > 23 || m < 0 || m > 59 ||
          s < 0 || s > 59) {
        return "ora non valida (HH:MM:SS): " + v;
      }
      out.time = {h, m, s};
    } else if (a == "--screen") {
      int wpx, hpx;
      char extra;
      // "800x600" fills 2 fields; any trailing text makes it 3, and the value is rejected.
      if (std::sscanf(v.c_str(), "%dx%d%c", &wpx, &hpx, &extra) != 2 || wpx <= 0 || hpx <= 0) {
        return "schermo non valido (LxA): " + v;
      }
      out.screen = {wpx, hpx};
    } else if (a == "--candidates") {
      std::vector<std::string> list;
      split_list(v, list);
      // An empty list still counts as given, so the constructor then skips this machine's folders.
      out.candidates = list;
    } else if (a == "--voce") {
      if (v != "sì" && v != "si" && v != "no") return "voce non valida (sì o no): " + v;
      out.voice = v != "no";
    } else if (a == "--fallback") {
      out.fallback_root = v;
    } else {
      return "opzione sconosciuta: " + a;
    }
  }
  return std::nullopt;
}

// Platform holds only the addresses of the driver's own members; the Window uses those.
Driver::Driver(const DriverOptions& options) : clock_(options.seed, options.time), screen_(options.screen) {
  Platform p;
  p.clock = &clock_;
  p.player = &player_;
  p.speech = &speech_;
  p.speech_wanted = options.voice;
  p.pictures = &pictures_;
  p.files = &files_;
  p.screen = &screen_;
  std::string player_folder = options.player_folder;
  // Given candidates, the run uses them with the given shared count and fallback. Otherwise it
  // takes this machine's folders, and the machine's player folder replaces the option's.
  if (options.candidates) {
    p.data_root_candidates = *options.candidates;
    p.shared_candidates = options.shared_candidates;
    p.fallback_root = options.fallback_root;
  } else {
    const DataFolders folders = this_machines_data_folders();
    p.data_root_candidates = folders.probe_order();
    p.shared_candidates = folders.shared.size();
    p.fallback_root = folders.program;
    player_folder = folders.player;
  }
  // Without a player folder, player_data is never assigned here, and claim_data_folder then leaves
  // the player's tree alone.
  if (!player_folder.empty()) {
    player_data_ = native_player_folder(player_folder);
    p.player_data = player_data_.get();
  }
  window_ = std::make_unique<Window>(p);
}

std::string Driver::start() {
  try {
    Form_Load(*window_);
    // The caret is followed once before any command, so the first tap is measured against the
    // scroll the window would show.
    box_layout::follow_caret(*window_);
  } catch (const FatalError& e) {
    // A fatal start still ends the run with status 1 and frees the folders.
    end(1);
    return std::string("error: ") + e.what();
  }
  return "ready";
}

std::string Driver::execute(const std::string& line) {
  // Once exit_status_ is set, every later command gets this error.
  if (exit_status_) return "error: il programma è terminato";
  try {
    std::string answer = run(line);
    // The window's next frame keeps the caret in sight.
    if (!exit_status_) box_layout::follow_caret(*window_);
    return answer;
  } catch (const FatalError& e) {
    end(1);
    return std::string("error: ") + e.what();
  }
}

// The program has ended: the data folder is free for the next run, as the
// end of its process would leave it, even while a test still looks at it.
void Driver::end(int status) {
  exit_status_ = status;
  files_.release_folders();
}

std::string Driver::after_event(std::string answer) {
  // Any event that closed the window ends the run with status 0, and the answer becomes "exited".
  if (window_->closed) {
    end(0);
    return "exited";
  }
  return answer;
}

std::string Driver::advance(long long ms) {
  Window& w = *window_;
  // The target is relative to the virtual now. deliver_due_timers sets the clock through the plain
  // callback, with clock_ as its context.
  const long long target = clock_.now_ms() + ms;
  deliver_due_timers(
      w, target, [](void* ctx, long long now) { static_cast<VirtualClock*>(ctx)->set_now(now); }, &clock_);
  return after_event("ok");
}

std::string Driver::run(const std::string& line) {
  Window& w = *window_;
  const std::vector<std::string> words = split_words(line);
  if (words.empty()) return "error: comando vuoto";
  const std::string& cmd = words[0];

  if (cmd == "advance") {
    // advance needs exactly one non-negative number; "advance", "advance -5" and "advance 1 2" all
    // get the usage error.
    const auto ms = words.size() == 2 ? parse_int(words[1]) : std::nullopt;
    if (!ms || *ms < 0) return "error: uso: advance MS";
    return advance(*ms);
  }
  if (cmd == "click") {
    if (words.size() < 2 || words.size() > 3) return "error: uso: click NOME [INDICE]";
    // "click Form" clicks the window itself, which has no element id.
    if (words[1] == "Form") {
      deliver_click(w, std::nullopt);
      return after_event("ok");
    }
    int index = -1;
    if (words.size() == 3) {
      const auto i = parse_int(words[2]);
      if (!i) return "error: indice non valido: " + words[2];
      index = static_cast<int>(*i);
    }
    const auto id = w.elements.find(words[1], index);
    if (!id) return "error: elemento sconosciuto: " + line.substr(6);
    // A known element that clickable() refuses gets "ignored", and no event is sent.
    if (!clickable(w, *id)) return "ignored";
    deliver_click(w, *id);
    return after_event("ok");
  }
  if (cmd == "tap") {
    const auto x = words.size() == 3 ? parse_int(words[1]) : std::nullopt;
    const auto y = words.size() == 3 ? parse_int(words[2]) : std::nullopt;
    if (!x || !y) return "error: uso: tap X Y";
    const PixelSize screen = screen_.size_px();
    // A tap off the screen answers "none" and sends nothing.
    if (*x < 0 || *y < 0 || *x >= screen.width || *y >= screen.height) return "none";
    // The tap aims at the pixel's centre: x 10 becomes 10.5 pixels, in twips.
    const float tx = (static_cast<float>(*x) + 0.5f) * kTwipsPerPixel;
    const float ty = (static_cast<float>(*y) + 0.5f) * kTwipsPerPixel;
    const std::optional<int> hit = w.elements.hit_test(tx, ty);
    std::string receiver = "Form";
    if (hit) {
      const Element& e = w.elements.at(*hit);
      // The answer names what was hit, with its index when it has one (e.g. "ImgCarta 3"), or
      // "Form" when nothing was.
      receiver = e.index >= 0 ? e.name + " " + std::to_string(e.index) : e.name;
    }
    // The name box answers the press itself, with the caret where it was
    // pressed; the click follows at the release.
    if (hit == std::optional<int>(w.ids.TxtGiocatore)) {
      // The press offset comes from the pixel column alone; the row inside the box does not
      // matter.
      deliver_box_press(w, box_layout::offset_at(w, static_cast<int>(*x)), 1, false);
    }
    deliver_click(w, hit);
    return after_event(receiver);
  }
  if (cmd == "key") {
    const auto code = words.size() >= 2 ? parse_int(words[1]) : std::nullopt;
    if (!code) return "error: uso: key CODICE [shift] [ctrl] [alt]";
    int shift = 0;
    // Modifier words may come in any order and may repeat; an unknown word rejects the whole key
    // and sends nothing.
    for (size_t i = 2; i < words.size(); ++i) {
      if (words[i] == "shift") {
        shift |= keys::kShift;
      } else if (words[i] == "ctrl") {
        shift |= keys::kCtrl;
      } else if (words[i] == "alt") {
        shift |= keys::kAlt;
      } else {
        return "error: modificatore sconosciuto: " + words[i];
      }
    }
    deliver_key(w, static_cast<int>(*code), shift, &clipboard_);
    return after_event("ok");
  }
  if (cmd == "clipboard") {
    if (words.size() == 1) return clipboard_.text();
    // The new text is whatever follows "clipboard" and one more character, spaces included:
    // "clipboard a b" stores "a b".
    clipboard_.set_text(line.substr(line.find("clipboard") + 10));
    return "ok";
  }
  if (cmd == "type") {
    // Text after "type " is taken as written. Only the pair \b becomes a backspace, so "ab\bc"
    // sends a, b, a backspace and c; any other backslash stays.
    std::string text = line.size() > 5 ? line.substr(5) : "";
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'b') {
        decoded += '\b';
        ++i;
      } else {
        decoded += text[i];
      }
    }
    return deliver_text(w, decoded) ? "ok" : "ignored";
  }
  if (cmd == "close") {
    // The window closed from outside (the desktop's close button): a
    // confirmed exit still saves.
    deliver_close(w);
    return after_event("ok");
  }
  if (cmd == "get") return get(words);
  if (cmd == "focus") {
    // The window losing the keyboard focus to another one, and getting it
    // back. Anything else asks who has the keys, as it always did.
    if (words.size() == 2 && (words[1] == "lost" || words[1] == "gained")) {
      deliver_focus(w, words[1] == "gained");
      return after_event("ok");
    }
    // Any other form of "focus" answers which one has the keys.
    return w.box_has_focus ? "TxtGiocatore" : "Form";
  }
  if (cmd == "audio") {
    std::string out;
    for (const auto& [channel, command] : player_.take_log()) out += std::to_string(channel) + " " + command + "\n";
    return out + "end";
  }
  if (cmd == "speech") {
    std::string out;
    for (const std::string& said : speech_.take_log()) out += said + "\n";
    return out + "end";
  }
  return "error: comando sconosciuto: " + cmd;
}

std::string Driver::get(const std::vector<std::string>& words) {
  Window& w = *window_;
  // get takes a name and up to two more words.
  if (words.size() < 2 || words.size() > 4) return "error: uso: get NOME [INDICE] [PROPRIETÀ]";
  const std::string& name = words[1];
  std::optional<int> index;
  std::string property;
  if (words.size() >= 3) {
    // A numeric third word is an index, and a fourth word is then the property. Otherwise the
    // third word is the property and a fourth is an error: "get lblCarta 5 mark" and "get FraPausa
    // visible".
    if (auto i = parse_int(words[2])) {
      index = static_cast<int>(*i);
      if (words.size() == 4) property = words[3];
    } else {
      if (words.size() == 4) return "error: indice non valido: " + words[2];
      property = words[2];
    }
  }
  // -1 stands for no index when looking up elements.
  const int i = index.value_or(-1);

  // Timers.
  if (auto t = timer_by_name(name)) {
    // A timer answers only whether it is running, as 1 or 0.
    if (index || !property.empty()) return "error: un timer non ha indice né proprietà";
    return flag(w.timers.running(*t));
  }

  // Variables of the game, and the audio channels.
  if (auto answer = variable(w, name, index, property)) return *answer;

  // Elements of the window.
  // Elements of the window.
  const auto id = w.elements.find(name, i);
  if (!id) return "error: nome sconosciuto: " + name + (index ? " " + std::to_string(*index) : "");
  const Element& e = w.elements.at(*id);
  if (property.empty() || property == "caption") {
    // Only labels and text boxes have text. Any other kind needs a property, and asking it for
    // "caption" is an error.
    if (e.kind != ElementKind::Label && e.kind != ElementKind::TextBox) {
      if (property.empty()) return "error: " + name + " non ha testo; indicare una proprietà";
      return "error: " + name + " non ha didascalia";
    }
    return e.caption;
  }
  if (e.kind == ElementKind::TextBox && property == "selection") return text_box_selection(w);
  // The caret is reported in characters, not in UTF-8 bytes.
  if (e.kind == ElementKind::TextBox && property == "caret") return std::to_string(characters(e.caption, w.caret));
  if (property == "visible") return flag(e.visible);
  if (property == "enabled") return flag(e.enabled);
  if (property == "backcolor") return rgb(e.back);
  if (property == "forecolor") return rgb(e.fore);
  if (property == "picture") {
    // A built-in image has no path, so it answers "(built-in)".
    if (e.builtin != BuiltinImage::None) return "(built-in)";
    return e.picture;
  }
  // Geometry and font size are printed with number(), so 120.00 shows as "120".
  if (property == "left") return number(e.left);
  if (property == "top") return number(e.top);
  if (property == "width") return number(e.width);
  if (property == "height") return number(e.height);
  if (property == "fontsize") return number(e.font_size);
  return "error: proprietà sconosciuta: " + property;
}

}  // namespace tramberla
