// The two small text files of the game share one byte format: quoted values
// on CR LF lines, in the Windows-1252 code page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tramberla {

// Windows-1252 bytes to UTF-8 and back; a character the code page lacks is
// written as "?".
// The code point of UTF-8 text at byte `i`, moving `i` past it; a byte
// that starts no valid sequence yields U+FFFD and moves on by one.
char32_t next_code_point(std::string_view s, size_t& i);

std::string cp1252_to_utf8(std::string_view bytes);
std::string utf8_to_cp1252(std::string_view text);

// Reads values the way the files are written: leading blanks skipped; a
// quoted value runs to the next quote, after which the rest of the line (or
// everything up to and including a comma) is skipped; an unquoted value runs
// to the first comma or the end of the line.
class QuotedValueReader {
 public:
  explicit QuotedValueReader(std::string_view bytes) : bytes_(bytes) {}
  // The next raw value (still in the file's code page); nullopt at the end.
  std::optional<std::string> next();

 private:
  void skip_line_break();
  std::string_view bytes_;
  size_t pos_ = 0;
};

// One value as a line of the file: quote, text, quote, CR LF. A double quote
// inside the value would end it early when read back, so it is written as an
// apostrophe.
std::string quoted_line(std::string_view utf8_value);

}  // namespace tramberla
