/*
 * Compares two persons by their cycle positions on one date. Each person's day count is reduced to
 * three positions, and the distance between the two positions of a cycle becomes a percentage,
 * from which the overall figure is averaged.
 */
#include "core/comparison.h"

#include <cmath>
#include <cstdlib>

#include "core/calendar.h"
#include "core/number_text.h"

namespace kv {

namespace {

constexpr int kMedian = 50;

// Percentage points lost per position apart, single-precision constants.
constexpr float kPhysicalFactor = 2.77f;
constexpr float kEmotionalFactor = 2.56f;
constexpr float kIntellectualFactor = 2.38f;

int percentage(int16_t a, int16_t b, float factor) {
  const float apart = float(std::abs(int(a) - int(b)));
  return int(round_half_even(100.0f - apart * factor));
}

}  // namespace

int16_t compat_position(int32_t days, Cycle cycle) {
  const CycleInfo& c = kCycles[std::size_t(cycle)];
  // The remainder is small enough for a float to hold exactly, which a large day count is not.
  const int32_t phase = days % c.period;  // a day count is never negative
  const float fraction = float(phase) / float(c.period);
  const float value = std::sin(fraction * kFullTurn);
  // Floor pulls negative values down: physical day 6 gives 18.46 and 68, day 17 gives -18.46 and
  // 31.
  return int16_t(int(std::floor(float(c.amplitude) * value)) + kMedian);
}

ComparisonPerson comparison_person(std::string name, float birth_day_number,
                                   float comparison_day_number) {
  ComparisonPerson p;
  p.name = std::move(name);
  p.days = days_lived(birth_day_number, comparison_day_number);
  p.physical = compat_position(p.days, Cycle::physical);
  p.emotional = compat_position(p.days, Cycle::emotional);
  p.intellectual = compat_position(p.days, Cycle::intellectual);
  return p;
}

CompatibilityResult compatibility(const ComparisonPerson& first, const ComparisonPerson& second) {
  CompatibilityResult r;
  r.physical = percentage(first.physical, second.physical, kPhysicalFactor);
  r.emotional = percentage(first.emotional, second.emotional, kEmotionalFactor);
  r.intellectual = percentage(first.intellectual, second.intellectual, kIntellectualFactor);
  // Averages the three rounded figures, not the raw ones: 72, 80 and 91 give 243 / 3 = 81.
  r.overall = int(round_half_even(float(r.physical + r.emotional + r.intellectual) / 3.0f));
  return r;
}

}  // namespace kv
