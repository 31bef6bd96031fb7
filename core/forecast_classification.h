#pragma once
// The reading code of a forecast day: the class of each cycle's chart
// position (H high, C critical, L low), or one of the two triple days.

#include <string>

namespace kv {

// The class letter of one cycle's position. Physical and intellectual: 53 and
// above H, 50 and 52 C, 49 and below L (51, which whole days never give,
// counts as C). Emotional: 51 and above H, 50 C, 49 and below L.
char physical_class(int p);
char emotional_class(int e);
char intellectual_class(int i);

// "THJ" for P 68, E 70, I 71; "TLJ" for P 32, E 31, I 29; otherwise the three
// class letters of P, E and I in this order.
std::string classify_forecast_day(int p, int e, int i);

}  // namespace kv
