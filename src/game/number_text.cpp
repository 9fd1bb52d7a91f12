#include "number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

// Both directions use <charconv>, which ignores the process's locale: the
// decimal point is "." whatever the user's language.

namespace orbalon {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string NumberToText(double value) {
  if (value == 0) return "0";  // also -0
  char text[64];
  if (!std::isfinite(value)) {
    return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  }
  // 15 significant digits, the exponent split off so that the number can be
  // written out in full.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value,
                                 std::chars_format::scientific, 14);
  (void)ec;  // 64 characters always suffice
  std::string mantissa(text, end);
  const auto e = mantissa.find('e');
  const int exponent = std::atoi(mantissa.c_str() + e + 1);
  mantissa.erase(e);
  const bool negative = mantissa[0] == '-';
  std::string digits;
  for (char c : mantissa) {
    if (IsDigit(c)) digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The number is 0.digits times 10 to the power pointAt.
  const int pointAt = exponent + 1;
  std::string out;
  if (pointAt <= 0) {
    out = "0." + std::string(-pointAt, '0') + digits;
  } else if (pointAt >= static_cast<int>(digits.size())) {
    out = digits + std::string(pointAt - digits.size(), '0');
  } else {
    out = digits.substr(0, pointAt) + "." + digits.substr(pointAt);
  }
  return negative ? "-" + out : out;
}

double TextToNumber(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t start = i;
  bool digits = false;
  while (i < n && IsDigit(text[i])) ++i, digits = true;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigit(text[i])) ++i, digits = true;
  }
  if (!digits) return 0;
  std::size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < n && IsDigit(text[j])) {
      while (j < n && IsDigit(text[j])) ++j;
      end = j;
    }
  }
  double value = 0;
  const auto result = std::from_chars(text.data() + start, text.data() + end, value);
  // A number too large for a double reads as 0, like any other text that is
  // no usable number.
  if (result.ec != std::errc()) return 0;
  return negative ? -value : value;
}

}  // namespace orbalon
