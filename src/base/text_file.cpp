/*
 * Converts between the Windows-1252 bytes of the game's text files and the UTF-8 the program works
 * in, and reads and writes comma-separated, double-quoted values. cp1252_to_utf8 maps each byte to
 * one code point, taking 0x80..0x9F from kHigh and every other byte as the same number.
 * utf8_to_cp1252 decodes with next_code_point and maps back, writing '?' for what Windows-1252
 * cannot hold. QuotedValueReader walks a buffer one value per call, and quoted_line writes one
 * value per line in the form it reads.
 */
#include "base/text_file.h"

#include <array>
#include <cstdint>

namespace tramberla {
namespace {

// 0x80..0x9F of Windows-1252; the five unused bytes map to the C1 controls,
// as Windows itself does.
constexpr std::array<char32_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Picks the shortest form by range: U+00E9 is below 0x800, so it becomes 0xC0|(0xE9>>6) = 0xC3 and
// 0x80|(0xE9&0x3F) = 0xA9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

// Decodes the code point that starts at s[i] and moves i past it; i must be below s.size(). A byte
// that cannot start a sequence gives U+FFFD and moves i by one.
char32_t next_code_point(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t c = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // The last continuation byte sits at i + extra, so that must be below s.size(): a three-byte
  // lead at index 0 of a two-byte string gives U+FFFD.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto cb = static_cast<unsigned char>(s[i + k]);
    if ((cb & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the next call starts again at the byte that broke the
      // sequence.
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (cb & 0x3F);
  }
  i += extra + 1;
  return c;
}

std::string cp1252_to_utf8(std::string_view bytes) {
  std::string out;
  // Each byte makes at least one UTF-8 byte, so the input size is a lower bound of the output.
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    append_utf8(out, b >= 0x80 && b <= 0x9F ? kHigh[b - 0x80] : char32_t{b});
  }
  return out;
}

std::string utf8_to_cp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t c = next_code_point(text, i);
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    // Code points from 0x80 to 0x9F and above 0xFF are looked up in kHigh by a linear search;
    // U+FFFD from broken input finds no entry and becomes '?'.
    char replacement = '?';
    for (size_t k = 0; k < kHigh.size(); ++k) {
      if (kHigh[k] == c) {
        replacement = static_cast<char>(0x80 + k);
        break;
      }
    }
    out += replacement;
  }
  return out;
}

// Takes "\r\n", a lone "\r" or a lone "\n" as one line break.
void QuotedValueReader::skip_line_break() {
  if (pos_ < bytes_.size() && bytes_[pos_] == '\r') ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
}

// Leading spaces are skipped, tabs not, and nullopt comes only when nothing is left, so "a," gives
// "a" and then nullopt rather than a last empty value.
std::optional<std::string> QuotedValueReader::next() {
  while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
  if (pos_ >= bytes_.size()) return std::nullopt;
  std::string value;
  // A quoted value runs to the next double quote, with no escape for a quote inside, or to the
  // buffer's end. What follows up to the next comma or line break is dropped: `"Anna" x,12` gives
  // "Anna" then "12".
  if (bytes_[pos_] == '"') {
    const size_t close = bytes_.find('"', pos_ + 1);
    const size_t end = close == std::string_view::npos ? bytes_.size() : close;
    value.assign(bytes_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = close == std::string_view::npos ? bytes_.size() : close + 1;
    while (pos_ < bytes_.size()) {
      const char c = bytes_[pos_];
      if (c == ',') {
        ++pos_;
        break;
      }
      if (c == '\r' || c == '\n') {
        skip_line_break();
        break;
      }
      ++pos_;
    }
    return value;
  }
  // An unquoted value keeps its trailing spaces and ends at a comma or line break, which is
  // consumed: "a,,b" gives "a", "" and "b".
  const size_t end = bytes_.find_first_of(",\r\n", pos_);
  const size_t stop = end == std::string_view::npos ? bytes_.size() : end;
  value.assign(bytes_.substr(pos_, stop - pos_));
  pos_ = stop;
  if (pos_ < bytes_.size()) {
    if (bytes_[pos_] == ',') {
      ++pos_;
    } else {
      skip_line_break();
    }
  }
  return value;
}

std::string quoted_line(std::string_view utf8_value) {
  std::string line = "\"";
  // The reader ends a quoted value at the next double quote, so quotes inside become apostrophes;
  // anything Windows-1252 cannot hold has already become '?'.
  for (char c : utf8_to_cp1252(utf8_value)) line += c == '"' ? '\'' : c;
  line += "\"\r\n";
  return line;
}

}  // namespace tramberla
