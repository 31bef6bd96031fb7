#pragma once
// How the system writes and rounds numbers, on the screen and the printer
// alike.

#include <string>

namespace kv {

// The text of a number: sign position, digits, a trailing space; reals to 7
// significant digits, without a leading zero below 1.
std::string number_text(long value);
std::string number_text(float value);

// The number rounded to the nearest integer, halves to the even neighbour.
long round_half_even(double value);

}  // namespace kv
