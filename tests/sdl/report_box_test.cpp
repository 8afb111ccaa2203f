// Reports wrapped to the screen before they go into a message box.
#include "sdl/system/report_box.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace tramberla::sdl {
namespace {

size_t code_points(const std::string& s) {
  size_t n = 0;
  // Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), so each letter counts once; è,
  // two bytes, adds 1.
  for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

struct Case {
  const char* text;
  size_t width;
  const char* wrapped;
};

TEST(WrapReport, BreaksAtBlanksThenAfterFolderSeparatorsThenWhereTheLineIsFull) {
  const Case cases[] = {
      {"Impossibile aprire il file.", 40, "Impossibile aprire il file."},
      {"uno due tre quattro", 10, "uno due\ntre\nquattro"},
      {"il file «/home/anna/.local/share/Tramberla/Dati/Classifica.txt»", 24,
       "il file\n«/home/anna/.local/\nshare/Tramberla/Dati/\nClassifica.txt»"},
      {"abcdefghijklmnopqrstuvwxyz", 10, "abcdefghij\nklmnopqrst\nuvwxyz"},
      {"già più così", 10, "già più\ncosì"},  // letters of two bytes count once
      {"prima riga\nseconda", 40, "prima riga\nseconda"},
  };
  // Short text is kept as it is. Lines break at blanks first, then after a slash inside a long
  // path; a word longer than the width is cut where the line is full.
  for (const Case& c : cases) EXPECT_EQ(wrap_report(c.text, c.width), c.wrapped) << c.text;
}

TEST(WrapReport, NoLineIsLongerThanTheWidthAndNothingIsLost) {
  const std::string report =
      "Impossibile caricare l'immagine «/tmp/una cartella dal nome piuttosto lungo/e un'altra ancora più lunga "
      "della prima/giochi/Tramberla/Carte/Dorso Rosso.jpg»: file non trovato.";
  // At each width, every line must fit.
  for (size_t width : {40u, 62u, 90u}) {
    const std::string wrapped = wrap_report(report, width);
    std::istringstream lines(wrapped);
    std::string rejoined;
    for (std::string line; std::getline(lines, line);) {
      EXPECT_LE(code_points(line), width) << line;
      rejoined += line;
    }
    std::string compact = report;
    // Blanks are removed before comparing, since a break may take the place of one; all other
    // characters must survive in order.
    std::erase(compact, ' ');
    std::erase(rejoined, ' ');
    EXPECT_EQ(rejoined, compact) << "at " << width;
  }
}

}  // namespace
}  // namespace tramberla::sdl
