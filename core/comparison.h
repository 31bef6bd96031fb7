#pragma once
// The comparison of two persons on one date: each person's position in the
// three cycles on that date, and the four compatibility percentages.

#include <cstdint>
#include <string>

#include "core/cycles.h"

namespace kv {

struct ComparisonPerson {
  std::string name;
  int32_t days = 0;  // whole days between the birth and the comparison date
  int16_t physical = 50;
  int16_t emotional = 50;
  int16_t intellectual = 50;
};

// The module's own position rule: floor(amplitude x sine) + 50 on the day of
// the cycle, in single precision and without the chart's lift of the low
// side. Only days mod period matters, so any day count works.
int16_t compat_position(int32_t days, Cycle cycle);

// The person born on the day `birth_day_number`, on the comparison date;
// a comparison date before the birth counts as many days as after it.
ComparisonPerson comparison_person(std::string name, float birth_day_number,
                                   float comparison_day_number);

struct CompatibilityResult {
  int physical = 100;
  int emotional = 100;
  int intellectual = 100;
  int overall = 100;
};

CompatibilityResult compatibility(const ComparisonPerson& first, const ComparisonPerson& second);

}  // namespace kv
