/*
 * Grades a day's three cycle positions into a three-character code, one letter for each cycle
 * unless the day matches one of two fixed combinations.
 */
#include "core/forecast_classification.h"

namespace kv {

namespace {

// Physical and intellectual cycles share their bands.
char peak_cycle_class(int position) {
  if (position >= 53) return 'H';
  if (position <= 49) return 'L';
  return 'C';
}

}  // namespace

char physical_class(int p) {
  return peak_cycle_class(p);
}

char emotional_class(int e) {
  if (e >= 51) return 'H';
  if (e == 50) return 'C';
  return 'L';
}

char intellectual_class(int i) {
  return peak_cycle_class(i);
}

std::string classify_forecast_day(int p, int e, int i) {
  // Tested before the letters, which would otherwise turn these two days into HHH and LLL.
  if (p == 68 && e == 70 && i == 71) return "THJ";
  if (p == 32 && e == 31 && i == 29) return "TLJ";
  return {physical_class(p), emotional_class(e), intellectual_class(i)};
}

}  // namespace kv
