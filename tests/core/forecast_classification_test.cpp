/*
 * Checks the three-letter code of a forecast day, one letter per cycle, first on chosen edge cases
 * and then on each combination of positions the cycles produce. The second test restates the class
 * rules independently and also confirms that all 27 plain codes occur.
 */
#include "core/forecast_classification.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "core/cycles.h"

namespace kv {
namespace {

struct Triple {
  int p, e, i;
  std::string code;
};

TEST(ClassifyForecastDay, TheRulesEdgeCases) {
  // The two special codes need all three positions to match: 68, 70, 71 gives THJ, but 69 in the
  // middle gives HHH. TLJ takes emotional 31, and 30 gives LLL.
  const Triple cases[] = {
      {68, 70, 71, "THJ"}, {68, 69, 71, "HHH"}, {32, 31, 29, "TLJ"}, {32, 30, 29, "LLL"},
      {52, 50, 50, "CCC"}, {45, 50, 52, "LCC"}, {45, 50, 60, "LCH"}, {60, 54, 52, "HHC"},
      {53, 50, 53, "HCH"}, {49, 49, 49, "LLL"}, {50, 51, 52, "CHC"}, {53, 30, 49, "HLL"},
  };
  for (const Triple& t : cases)
    EXPECT_EQ(classify_forecast_day(t.p, t.e, t.i), t.code) << t.p << " " << t.e << " " << t.i;
}

// The class rules as the forecast states them, position by position.
char expected_class(int position, const std::set<int>& critical, int high_from) {
  // The high limit is 53 for the physical and intellectual cycles and 51 for the emotional one. A
  // physical 51 would fit no class and return '?', which the caller rejects.
  if (position >= high_from) return 'H';
  if (critical.count(position)) return 'C';
  return position <= 49 ? 'L' : '?';
}

TEST(ClassifyForecastDay, EveryReachableDayFollowsTheClassRules) {
  // The three cycles repeat together after 23 * 28 * 33 days.
  constexpr int kCommonPeriod = 23 * 28 * 33;
  // Many days share the same three positions, so the set leaves each combination to be classified
  // once.
  std::set<std::tuple<int, int, int>> triples;
  for (int32_t d = 0; d < kCommonPeriod; ++d)
    triples.insert({cycle_position(d, Cycle::physical), cycle_position(d, Cycle::emotional),
                    cycle_position(d, Cycle::intellectual)});
  std::map<std::string, int> codes;
  for (const auto& [p, e, i] : triples) {
    std::string want;
    if (p == 68 && e == 70 && i == 71)
      want = "THJ";
    else if (p == 32 && e == 31 && i == 29)
      want = "TLJ";
    else
      want = {expected_class(p, {50, 52}, 53), expected_class(e, {50}, 51),
              expected_class(i, {50, 52}, 53)};
    ASSERT_EQ(want.find('?'), std::string::npos) << p << " " << e << " " << i;
    EXPECT_EQ(classify_forecast_day(p, e, i), want) << p << " " << e << " " << i;
    ++codes[want];
  }
  // Every combination code is reached; THJ and TLJ need an exact triple peak.
  for (char p : {'H', 'C', 'L'})
    for (char e : {'H', 'C', 'L'})
      for (char i : {'H', 'C', 'L'}) {
        const std::string code{p, e, i};
        // Indexing a code that never occurred inserts a zero count, which fails this check.
        EXPECT_GT(codes[code], 0) << code;
      }
}

}  // namespace
}  // namespace kv
