// The one way the game fails: an Italian report that names the file and the
// reason. Whoever runs the window catches it, shows it and exits non-zero.
#pragma once

#include <stdexcept>
#include <string>

namespace tramberla {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& report) : std::runtime_error(report) {}
};

// The reason for an errno value, in Italian ("file non trovato", ...).
std::string reason_for_errno(int err);

// The path as the player's system writes it. The program joins paths with
// '/', which Windows accepts too, but its players know them with '\\'.
std::string shown_path(std::string path);

// "Impossibile <action> il file «path»: <reason>.", the path as shown_path.
[[noreturn]] void fail_file(const std::string& action, const std::string& path, const std::string& reason);
// "Impossibile caricare l'immagine «path»: <reason>.", the path as shown_path.
[[noreturn]] void fail_picture(const std::string& path, const std::string& reason);

}  // namespace tramberla
