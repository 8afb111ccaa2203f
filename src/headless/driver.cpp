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
#include "platform/data_folders.h"
#include "platform/native.h"
#include "window/scaling.h"
#include "window/text_box.h"

namespace tramberla {
namespace {

std::vector<std::string> split_words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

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
  for (size_t i = 0; i < std::min(bytes, s.size()); ++i) n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
  return n;
}

std::string yes_no(bool b) { return b ? "Sì" : "No"; }
std::string flag(bool b) { return b ? "1" : "0"; }
std::string maybe(int v) { return v == 0 ? "" : std::to_string(v); }

}  // namespace

std::optional<std::string> parse_driver_options(const std::vector<std::string>& args, DriverOptions& out) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (i + 1 >= args.size()) return "manca il valore di " + a;
    const std::string& v = args[++i];
    if (a == "--seed") {
      const auto n = parse_int(v);
      if (!n || *n < 0) return "seme non valido: " + v;
      out.seed = static_cast<uint64_t>(*n);
    } else if (a == "--time") {
      int h, m, s;
      char extra;
      if (std::sscanf(v.c_str(), "%d:%d:%d%c", &h, &m, &s, &extra) != 3 || h < 0 || h > 23 || m < 0 || m > 59 ||
          s < 0 || s > 59) {
        return "ora non valida (HH:MM:SS): " + v;
      }
      out.time = {h, m, s};
    } else if (a == "--screen") {
      int wpx, hpx;
      char extra;
      if (std::sscanf(v.c_str(), "%dx%d%c", &wpx, &hpx, &extra) != 2 || wpx <= 0 || hpx <= 0) {
        return "schermo non valido (LxA): " + v;
      }
      out.screen = {wpx, hpx};
    } else if (a == "--candidates") {
      std::vector<std::string> list;
      split_list(v, list);
      out.candidates = list;
    } else if (a == "--fallback") {
      out.fallback_root = v;
    } else {
      return "opzione sconosciuta: " + a;
    }
  }
  return std::nullopt;
}

Driver::Driver(const DriverOptions& options) : clock_(options.seed, options.time), screen_(options.screen) {
  Platform p;
  p.clock = &clock_;
  p.player = &player_;
  p.pictures = &pictures_;
  p.files = &files_;
  p.screen = &screen_;
  std::string player_folder = options.player_folder;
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
  if (!player_folder.empty()) {
    player_data_ = native_player_folder(player_folder);
    p.player_data = player_data_.get();
  }
  window_ = std::make_unique<Window>(p);
}

std::string Driver::start() {
  try {
    Form_Load(*window_);
  } catch (const FatalError& e) {
    end(1);
    return std::string("error: ") + e.what();
  }
  return "ready";
}

std::string Driver::execute(const std::string& line) {
  if (exit_status_) return "error: il programma è terminato";
  try {
    return run(line);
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
  if (window_->closed) {
    end(0);
    return "exited";
  }
  return answer;
}

std::string Driver::advance(long long ms) {
  Window& w = *window_;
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
    const auto ms = words.size() == 2 ? parse_int(words[1]) : std::nullopt;
    if (!ms || *ms < 0) return "error: uso: advance MS";
    return advance(*ms);
  }
  if (cmd == "click") {
    if (words.size() < 2 || words.size() > 3) return "error: uso: click NOME [INDICE]";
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
    if (!clickable(w, *id)) return "ignored";
    deliver_click(w, *id);
    return after_event("ok");
  }
  if (cmd == "tap") {
    const auto x = words.size() == 3 ? parse_int(words[1]) : std::nullopt;
    const auto y = words.size() == 3 ? parse_int(words[2]) : std::nullopt;
    if (!x || !y) return "error: uso: tap X Y";
    const PixelSize screen = screen_.size_px();
    if (*x < 0 || *y < 0 || *x >= screen.width || *y >= screen.height) return "none";
    const float tx = (static_cast<float>(*x) + 0.5f) * kTwipsPerPixel;
    const float ty = (static_cast<float>(*y) + 0.5f) * kTwipsPerPixel;
    const std::optional<int> hit = w.elements.hit_test(tx, ty);
    std::string receiver = "Form";
    if (hit) {
      const Element& e = w.elements.at(*hit);
      receiver = e.index >= 0 ? e.name + " " + std::to_string(e.index) : e.name;
    }
    deliver_click(w, hit);
    return after_event(receiver);
  }
  if (cmd == "key") {
    const auto code = words.size() >= 2 ? parse_int(words[1]) : std::nullopt;
    if (!code) return "error: uso: key CODICE [shift] [ctrl] [alt]";
    int shift = 0;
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
    clipboard_.set_text(line.substr(line.find("clipboard") + 10));
    return "ok";
  }
  if (cmd == "type") {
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
    if (words.size() == 1) return w.box_has_focus ? "TxtGiocatore" : "Form";
    // The window losing the keyboard focus to another one, and getting it back.
    if (words.size() == 2 && (words[1] == "lost" || words[1] == "gained")) {
      deliver_focus(w, words[1] == "gained");
      return after_event("ok");
    }
    return "error: uso: focus [lost|gained]";
  }
  if (cmd == "audio") {
    std::string out;
    for (const auto& [channel, command] : player_.take_log()) out += std::to_string(channel) + " " + command + "\n";
    return out + "end";
  }
  return "error: comando sconosciuto: " + cmd;
}

std::string Driver::get(const std::vector<std::string>& words) {
  Window& w = *window_;
  const GameState& g = w.state;
  if (words.size() < 2 || words.size() > 4) return "error: uso: get NOME [INDICE] [PROPRIETÀ]";
  const std::string& name = words[1];
  std::optional<int> index;
  std::string property;
  if (words.size() >= 3) {
    if (auto i = parse_int(words[2])) {
      index = static_cast<int>(*i);
      if (words.size() == 4) property = words[3];
    } else {
      if (words.size() == 4) return "error: indice non valido: " + words[2];
      property = words[2];
    }
  }
  const int i = index.value_or(-1);
  auto in = [&](int lo, int hi) { return index && *index >= lo && *index <= hi; };
  const std::string bad_index = "error: indice fuori intervallo per " + name;

  // Timers.
  if (auto t = timer_by_name(name)) {
    if (index || !property.empty()) return "error: un timer non ha indice né proprietà";
    return flag(w.timers.running(*t));
  }

  // Fields of the game state: value, or "mark".
  auto marked = [&](const MarkedNumber& m, bool show_empty_zero = false) -> std::string {
    if (property == "mark") return flag(m.mark);
    if (!property.empty()) return "error: proprietà sconosciuta: " + property;
    return show_empty_zero && m.value == 0 ? "" : std::to_string(m.value);
  };
  auto plain = [&](const std::string& v) -> std::string {
    if (!property.empty()) return "error: proprietà sconosciuta: " + property;
    return v;
  };
  if (name == "lblNumero") {
    if (!in(1, kDeck)) return bad_index;
    if (property.empty() || property == "mark") return flag(g.lblNumero[i]);
    return "error: proprietà sconosciuta: " + property;
  }
  if (name == "lblScelti") {
    if (!in(0, kSlots)) return bad_index;
    return marked(g.lblScelti[i]);
  }
  if (name == "lblCarta") {
    if (!in(0, kSlots)) return bad_index;
    return marked(g.lblCarta[i]);
  }
  if (name == "lblPrezzo") {
    if (!in(0, kSlots)) return bad_index;
    return plain(format_number(g.lblPrezzo[i]));
  }
  if (name == "lblTempo" && !index) return marked(g.lblTempo);
  if (name == "lblClick") {
    if (!in(1, 3)) return bad_index;
    return plain(maybe(g.lblClick[i]));
  }
  if (name == "lblNClick" && !index) return plain(std::to_string(g.lblNClick));
  if (name == "lblPrimoClick" && !index) return plain(maybe(g.lblPrimoClick));
  if (name == "lblPuoiGiocare" && !index) return plain(yes_no(g.lblPuoiGiocare));
  if (name == "lblSulTavolo" && !index) return plain(maybe(g.lblSulTavolo));
  if (name == "lblRicopri" && !index) return plain(std::to_string(g.lblRicopri));
  if (name == "lblTrisRisolti" && !index) return plain(std::to_string(g.lblTrisRisolti));
  if (name == "lblDistribuisci" && !index) return plain(std::to_string(g.lblDistribuisci));
  if (name == "lblDorso" && !index) return plain(g.lblDorso);
  if (name == "lblDir" && !index) return plain(g.lblDir);
  if (name == "lblMusica") {
    if (!in(0, kTunes)) return bad_index;
    if (i == 0) return plain(std::to_string(g.lblMusica0));
    if (property.empty() || property == "mark") return flag(g.lblMusica[i]);
    return "error: proprietà sconosciuta: " + property;
  }
  if (name == "lblScelte") {
    if (!in(0, kTunes)) return bad_index;
    return plain(i == 0 ? std::to_string(g.lblScelte[0]) : maybe(g.lblScelte[i]));
  }
  if (name == "lblDurata" && !index) return plain(g.lblDurata < 0 ? "" : std::to_string(g.lblDurata));
  if (name == "mmcAudio") {
    if (!in(0, kChannels - 1)) return bad_index;
    if (property.empty() || property == "filename") return w.channel_files[i];
    return "error: proprietà sconosciuta: " + property;
  }

  // Elements of the window.
  const auto id = w.elements.find(name, i);
  if (!id) return "error: nome sconosciuto: " + name + (index ? " " + std::to_string(*index) : "");
  const Element& e = w.elements.at(*id);
  if (property.empty() || property == "caption") {
    if (e.kind != ElementKind::Label && e.kind != ElementKind::TextBox) {
      if (property.empty()) return "error: " + name + " non ha testo; indicare una proprietà";
      return "error: " + name + " non ha didascalia";
    }
    return e.caption;
  }
  if (e.kind == ElementKind::TextBox && property == "selection") return text_box_selection(w);
  if (e.kind == ElementKind::TextBox && property == "caret") return std::to_string(characters(e.caption, w.caret));
  if (property == "visible") return flag(e.visible);
  if (property == "enabled") return flag(e.enabled);
  if (property == "backcolor") return rgb(e.back);
  if (property == "forecolor") return rgb(e.fore);
  if (property == "picture") {
    if (e.builtin != BuiltinImage::None) return "(built-in)";
    return e.picture;
  }
  if (property == "left") return number(e.left);
  if (property == "top") return number(e.top);
  if (property == "width") return number(e.width);
  if (property == "height") return number(e.height);
  if (property == "fontsize") return number(e.font_size);
  return "error: proprietà sconosciuta: " + property;
}

}  // namespace tramberla
