/*
 * Checks the compatibility comparison in two stages: day counts to positions, then pairs of
 * positions to percentages. Fixed tables give the expected positions, and the same tables supply
 * the pairs for the exhaustive percentage test. Expected percentages come from integer arithmetic,
 * so they carry no floating-point error of their own. The order of kCycleCases matters, because
 * the exhaustive test finds each cycle's results by index.
 */
#include "core/comparison.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "core/calendar.h"

namespace kv {
namespace {

// The module's positions for phases 0, 1, 2, ... of each cycle.
const std::vector<int> kPhysical = {50, 54, 59, 63, 66, 68, 68, 67, 65, 61, 57, 52,
                                    47, 42, 38, 34, 32, 31, 31, 33, 36, 40, 45};
// In all three tables the entries below 50 are one lower than in cycles_test.cpp, for example 45
// against 46 at emotional phase 15, so the two sets cannot be shared.
const std::vector<int> kEmotional = {50, 54, 58, 62, 66, 68, 69, 70, 69, 68, 66, 62, 58, 54,
                                     50, 45, 41, 37, 33, 31, 30, 29, 30, 31, 33, 37, 41, 45};
const std::vector<int> kIntellectual = {50, 54, 57, 61, 64, 67, 69, 70, 71, 71, 70,
                                        68, 66, 63, 59, 56, 52, 47, 43, 40, 36, 33,
                                        31, 29, 28, 28, 29, 30, 32, 35, 38, 42, 45};

struct CycleCase {
  Cycle cycle;
  const std::vector<int>& positions;
  int factor_hundredths;  // percentage points lost per position apart, x 100
};
const CycleCase kCycleCases[] = {{Cycle::physical, kPhysical, 277},
                                 {Cycle::emotional, kEmotional, 256},
                                 {Cycle::intellectual, kIntellectual, 238}};

// Every day count of the module's 16-bit range, and far beyond it up to the
// largest a date can give, has the position of its phase.
TEST(ComparisonPositions, EveryPhaseFollowsTheFixedTable) {
  for (const CycleCase& c : kCycleCases) {
    const int period = int(c.positions.size());
    ASSERT_EQ(period, kCycles[std::size_t(c.cycle)].period);
    for (int32_t d = 0; d <= 32767; ++d)
      ASSERT_EQ(compat_position(d, c.cycle), c.positions[std::size_t(d % period)]) << d;
    // A count cut to 16 bits would land on another phase: 32768 has physical phase 32768 % 23 = 16
    // and so position 32.
    for (int32_t d : {32768, 65536, 100000, 839957, 876946, 2147483647})
      EXPECT_EQ(compat_position(d, c.cycle), c.positions[std::size_t(d % period)]) << d;
  }
}

// A birth ten days after the comparison date must give the same 10 days as one ten days before it.
// The 1701 birth gives a count above the 16-bit range.
TEST(ComparisonPositions, DayCountIsTheDistanceEitherWay) {
  const float comparison = day_number({6, 9, 1995.0f});
  struct Case {
    float birth;
    int32_t days;
  };
  const Case cases[] = {{comparison, 0},       {comparison - 10, 10},
                        {comparison + 10, 10}, {comparison - 12, 12},
                        {comparison - 23, 23}, {day_number({1, 1, 1701.0f}), 107540}};
  for (const Case& c : cases) {
    const ComparisonPerson p = comparison_person("Ada", c.birth, comparison);
    EXPECT_EQ(p.name, "Ada");
    EXPECT_EQ(p.days, c.days);
    EXPECT_EQ(p.physical, kPhysical[std::size_t(c.days % 23)]) << c.days;
    EXPECT_EQ(p.emotional, kEmotional[std::size_t(c.days % 28)]) << c.days;
    EXPECT_EQ(p.intellectual, kIntellectual[std::size_t(c.days % 33)]) << c.days;
  }
}

// Rounding of n / d to the nearest integer, a half to the even neighbour,
// in integers.
int exact_round(int n, int d) {
  // Division truncates toward zero, so a negative remainder is moved into 0..d-1 first; d must be
  // positive. For -249 / 100 the pair -2, -49 becomes -3, 51, and as 102 > 100 the result goes
  // back up to -2.
  int q = n / d, r = n % d;
  if (r < 0) {
    q -= 1;
    r += d;
  }
  if (2 * r > d || (2 * r == d && q % 2 != 0)) ++q;
  return q;
}

// Name and day count stay as constructed, since the expected percentages depend on the positions
// alone.
ComparisonPerson person_at(int16_t p, int16_t e, int16_t i) {
  ComparisonPerson person;
  person.physical = p;
  person.emotional = e;
  person.intellectual = i;
  return person;
}

int16_t& position_of(ComparisonPerson& p, Cycle c) {
  return c == Cycle::physical ? p.physical : c == Cycle::emotional ? p.emotional : p.intellectual;
}
int percentage_of(const CompatibilityResult& r, Cycle c) {
  return c == Cycle::physical ? r.physical : c == Cycle::emotional ? r.emotional : r.intellectual;
}

// Each cycle's percentage over every pair of positions the cycle can take,
// and the overall percentage over every combination of the three, against
// exact decimal arithmetic.
TEST(ComparisonResult, EveryReachablePairAgainstExactDecimalArithmetic) {
  // Per cycle: each reachable percentage with one pair of positions giving it.
  std::vector<std::map<int, std::pair<int16_t, int16_t>>> reachable;
  for (const CycleCase& c : kCycleCases) {
    const std::set<int> positions(c.positions.begin(), c.positions.end());
    auto& by_percentage = reachable.emplace_back();
    for (int a : positions)
      for (int b : positions) {
        // Both people start equal in every cycle, so only the cycle under test differs.
        ComparisonPerson first = person_at(50, 50, 50), second = first;
        position_of(first, c.cycle) = int16_t(a);
        position_of(second, c.cycle) = int16_t(b);
        const int expected = exact_round(10000 - std::abs(a - b) * c.factor_hundredths, 100);
        ASSERT_EQ(percentage_of(compatibility(first, second), c.cycle), expected) << a << " " << b;
        // emplace keeps the first pair found for a percentage. One pair is enough for the overall
        // test, and it keeps the triple loop below small.
        by_percentage.emplace(expected, std::pair{int16_t(a), int16_t(b)});
      }
  }
  for (const auto& [p, p_pair] : reachable[0])
    for (const auto& [e, e_pair] : reachable[1])
      for (const auto& [i, i_pair] : reachable[2]) {
        const CompatibilityResult r =
            compatibility(person_at(p_pair.first, e_pair.first, i_pair.first),
                          person_at(p_pair.second, e_pair.second, i_pair.second));
        // The overall figure is the mean of the three percentages after their own rounding, not of
        // the unrounded values.
        ASSERT_EQ(r.overall, exact_round(p + e + i, 3)) << p << " " << e << " " << i;
      }
}

TEST(ComparisonResult, RangesAndTheOneHalf) {
  struct Case {
    ComparisonPerson first, second;
    CompatibilityResult result;
  };
  // Widely separated positions go below zero and are not clamped: 68 against 31 is 37 apart, 100 -
  // 37 * 2.77 = -2.49, which gives -2. In the third row 25 * 2.38 = 59.5 leaves the exact half.
  const Case cases[] = {
      {person_at(68, 70, 71), person_at(68, 70, 71), {100, 100, 100, 100}},
      {person_at(68, 70, 71), person_at(31, 29, 28), {-2, -5, -2, -3}},
      {person_at(50, 50, 53), person_at(50, 50, 28), {100, 100, 40, 80}},  // 40.5 gives 40
      {person_at(68, 50, 50), person_at(31, 54, 57), {-2, 90, 83, 57}},
  };
  for (const Case& c : cases) {
    const CompatibilityResult r = compatibility(c.first, c.second);
    EXPECT_EQ(r.physical, c.result.physical);
    EXPECT_EQ(r.emotional, c.result.emotional);
    EXPECT_EQ(r.intellectual, c.result.intellectual);
    EXPECT_EQ(r.overall, c.result.overall);
  }
}

}  // namespace
}  // namespace kv
