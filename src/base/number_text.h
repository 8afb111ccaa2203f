// Numbers as the game's texts and files write and read them: the Italian
// decimal comma, whatever the machine's locale says.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tramberla {

// Whole numbers below 10^15 without decimals; any other value with up to 15
// significant digits and no trailing zeros ("0,1", "1,5e+20").
std::string format_number(double value);

// At least `width` digits, zeros in front: zero_padded(7, 2) is "07".
std::string zero_padded(int value, int width);

// A decimal number with a comma or a point: blanks around it, a sign, an
// exponent. nullopt for anything else, for hexadecimal and for a value that
// is no finite number. A value too small for a double reads as zero.
std::optional<double> read_number(std::string_view text);

}  // namespace tramberla
