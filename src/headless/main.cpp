// tramberla-headless: the game without a window, for scenario tests,
// replays and bug reports. Commands on standard input, one answer per line.
#include <iostream>
#include <string>
#include <vector>

#include "headless/driver.h"
#include "platform/native.h"

int main(int argc, char** argv) {
  // Answers end in LF on every system: scripts compare them byte for byte.
  tramberla::use_binary_standard_streams();
  const std::vector<std::string> args = tramberla::program_arguments(argc, argv);
  tramberla::DriverOptions options;
  if (auto error = tramberla::parse_driver_options(args, options)) {
    std::cerr << "tramberla-headless: " << *error << "\n"
              << "uso: tramberla-headless [--seed N] [--time HH:MM:SS] [--screen LxA] [--candidates ELENCO]"
                 " [--fallback CARTELLA] [--voce sì|no]\n";
    return 2;
  }
  tramberla::Driver driver(options);
  std::cout << driver.start() << std::endl;
  if (!driver.window().startup_notice.empty())
    std::cerr << "tramberla-headless: " << driver.window().startup_notice << "\n";
  if (driver.exit_status()) return *driver.exit_status();
  for (std::string line; std::getline(std::cin, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::cout << driver.execute(line) << std::endl;
    if (driver.exit_status()) return *driver.exit_status();
  }
  return 0;
}
