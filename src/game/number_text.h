// How the configuration panel turns numbers into text and back.
#pragma once

#include <string>

namespace orbalon {

// Decimal text: optional "-", digits, and for a fraction "." and its digits;
// no thousands separator, no trailing zeros, at most 15 significant digits.
// 100 gives "100", 1.5 gives "1.5", -5 gives "-5".
std::string NumberToText(double value);

// The value of the longest leading part of the text that reads as a decimal
// number (leading blanks skipped, optional sign, digits with at most one
// point, optional exponent); 0 when the text does not begin with one.
double TextToNumber(const std::string& text);

}  // namespace orbalon
