/*
 * Copies the numeric start of the text into a string and converts only that copy, so forms strtod
 * would otherwise accept, such as hex or "inf", do not get through. take_digits advances the
 * caller's index, which keeps sign, whole digits, fraction and exponent in order.
 */
#include "core/typed_number.h"

#include <cfloat>
#include <cstdlib>
#include <string>

namespace kv {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Appends the digits from text[i] on to `number`; returns how many.
std::size_t take_digits(std::string_view text, std::size_t& i, std::string& number) {
  const std::size_t start = i;
  while (i < text.size() && is_digit(text[i])) number += text[i++];
  return i - start;
}

bool is_sign(std::string_view text, std::size_t i) {
  return i < text.size() && (text[i] == '+' || text[i] == '-');
}

// An exponent after the digits: e or E, a sign, at least one digit.
void take_exponent(std::string_view text, std::size_t i, std::string& number) {
  if (i >= text.size() || (text[i] != 'e' && text[i] != 'E')) return;
  std::string exponent = "e";
  if (is_sign(text, ++i)) exponent += text[i++];
  // The exponent is built apart and joined only when a digit follows: "2e5" gives 200000, while
  // "2e+" stays 2.
  if (take_digits(text, i, exponent) > 0) number += exponent;
}

}  // namespace

double leading_number(std::string_view text, NumberForm form) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (is_sign(text, i)) number += text[i++];
  std::size_t digits = take_digits(text, i, number);
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    digits += take_digits(text, i, number);
  }
  // A lone sign or point has no digits and gives 0; "-.5" has one and gives -0.5.
  if (digits == 0) return 0;
  if (form == NumberForm::with_exponent) take_exponent(text, i, number);
  const double value = std::strtod(number.c_str(), nullptr);
  // strtod returns infinity on overflow, as for "1e999".
  if (value > DBL_MAX) return DBL_MAX;
  if (value < -DBL_MAX) return -DBL_MAX;
  return value;
}

}  // namespace kv
