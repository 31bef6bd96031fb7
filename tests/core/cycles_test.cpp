/*
 * Checks the cycle constants, the sine value behind a position, the whole-number positions and the
 * critical marks printed from them. The helpers follow the path of the code under test: a day
 * count becomes three positions, and the marks are derived from those positions without seeing the
 * day. The long loops compare this path with plain remainders of the day count, so a drift in the
 * sine or a misplaced mark shows up at the first wrong day.
 */
#include "core/cycles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv {
namespace {

// Positions for days 0, 1, 2, ... of each cycle.
const std::vector<int> kPhysical = {50, 54, 59, 63, 66, 68, 68, 67, 65, 61, 57, 52,
                                    48, 43, 39, 35, 33, 32, 32, 34, 37, 41, 46};
// Positions are 50 plus the amplitude times the sine, with the fraction dropped toward 50. Day 21
// gives 50 - 20.5 = 29.5 and is listed as 30.
const std::vector<int> kEmotional = {50, 54, 58, 62, 66, 68, 69, 70, 69, 68, 66, 62, 58, 54,
                                     50, 46, 42, 38, 34, 32, 31, 30, 31, 32, 34, 38, 42, 46};
const std::vector<int> kIntellectual = {50, 54, 57, 61, 64, 67, 69, 70, 71, 71, 70,
                                        68, 66, 63, 59, 56, 52, 48, 44, 41, 37, 34,
                                        32, 30, 29, 29, 30, 31, 33, 36, 39, 43, 46};

struct Positions {
  int16_t p, e, i;
};

Positions positions(int32_t days) {
  return {cycle_position(days, Cycle::physical), cycle_position(days, Cycle::emotional),
          cycle_position(days, Cycle::intellectual)};
}

// Marks can be found from positions because 50 and 52 each occur once per physical and
// intellectual cycle, while emotional 50 occurs on days 0 and 14.
std::string marks(int32_t days, MarkOutput output) {
  const Positions pos = positions(days);
  return critical_marks(pos.p, pos.e, pos.i, output);
}

TEST(Cycles, TableAndFullTurn) {
  EXPECT_EQ(kCycles[0].letter, 'P');
  EXPECT_EQ(kCycles[0].period, 23);
  EXPECT_EQ(kCycles[0].amplitude, 18.5);
  EXPECT_EQ(kCycles[1].letter, 'E');
  EXPECT_EQ(kCycles[1].period, 28);
  EXPECT_EQ(kCycles[1].amplitude, 20.5);
  EXPECT_EQ(kCycles[2].letter, 'I');
  EXPECT_EQ(kCycles[2].period, 33);
  EXPECT_EQ(kCycles[2].amplitude, 21.5);
  // The constant is slightly below two pi and is compared exactly, because its shortfall decides
  // the sign of the value at half a turn.
  EXPECT_EQ(double(kFullTurn), 6.283180236816406);
}

// The positions repeat with the period for every day count a chart can reach.
TEST(Cycles, PositionsFollowTheFixedSequencesUpTo900000Days) {
  struct Case {
    Cycle cycle;
    const std::vector<int>& sequence;
  };
  const Case cases[] = {{Cycle::physical, kPhysical},
                        {Cycle::emotional, kEmotional},
                        {Cycle::intellectual, kIntellectual}};
  for (const Case& c : cases) {
    const int period = int(c.sequence.size());
    ASSERT_EQ(period, kCycles[std::size_t(c.cycle)].period);
    for (int32_t d = 0; d <= 900'000; ++d)
      ASSERT_EQ(cycle_position(d, c.cycle), c.sequence[std::size_t(d % period)])
          << "cycle " << kCycles[std::size_t(c.cycle)].letter << " day " << d;
  }
}

TEST(Cycles, ValueIsTheSineOfTheCompletedFraction) {
  EXPECT_EQ(cycle_value(0, 23), 0.0);
  // Whole turns must be dropped before the sine is taken; otherwise the short constant would build
  // up an error over 1000 turns and the result would not be exactly zero.
  EXPECT_EQ(cycle_value(23 * 1000, 23), 0.0);
  EXPECT_NEAR(cycle_value(7, 28), 1.0, 1e-9);
  EXPECT_NEAR(cycle_value(21, 28), -1.0, 1e-9);
  // Half a turn of the short constant stays just above zero.
  EXPECT_GT(cycle_value(14, 28), 0.0);
  EXPECT_LT(cycle_value(14, 28), 1e-5);
  EXPECT_EQ(cycle_position(14, Cycle::emotional), 50);
}

TEST(Cycles, EdgeDays) {
  struct Case {
    int32_t days;
    int p, e, i;
    const char* printer;
    const char* screen;
  };
  // Day 644 is 23 * 28, so the physical and emotional cycles restart together, while the
  // intellectual one is at phase 644 % 33 = 17. Days 12 and 17 come one day after a falling mark
  // and must show nothing.
  const Case cases[] = {
      {0, 50, 50, 50, "E* P+ I+ ", "E P+ I+ "},
      {11, 52, 62, 68, "P- ", "P- "},
      {12, 48, 58, 66, "", ""},
      {14, 39, 50, 59, "E* ", "E "},
      {16, 33, 42, 52, "I- ", "I- "},
      {17, 32, 38, 48, "", ""},
      {7, 67, 70, 70, "", ""},
      {21, 41, 30, 34, "", ""},
      {644, 50, 50, 48, "E* P+ ", "E P+ "},
  };
  for (const Case& c : cases) {
    const Positions pos = positions(c.days);
    EXPECT_EQ(pos.p, c.p) << c.days;
    EXPECT_EQ(pos.e, c.e) << c.days;
    EXPECT_EQ(pos.i, c.i) << c.days;
    EXPECT_EQ(marks(c.days, MarkOutput::printer), c.printer) << c.days;
    EXPECT_EQ(marks(c.days, MarkOutput::screen), c.screen) << c.days;
  }
}

// Over a whole joint period (23 * 28 * 33 days) the marks fall exactly on
// their days of life, several on one line in the fixed order.
TEST(Cycles, MarksFallOnTheirDaysOfLifeInOrder) {
  for (int32_t d = 0; d < 23 * 28 * 33; ++d) {
    std::string printer, screen;
    // The comma operator keeps both appends under the one condition. The order of these five lines
    // is the order of the marks in the output, and only the emotional mark differs between printer
    // and screen.
    if (d % 28 == 0 || d % 28 == 14) printer += "E* ", screen += "E ";
    if (d % 23 == 0) printer += "P+ ", screen += "P+ ";
    if (d % 33 == 0) printer += "I+ ", screen += "I+ ";
    if (d % 23 == 11) printer += "P- ", screen += "P- ";
    if (d % 33 == 16) printer += "I- ", screen += "I- ";
    ASSERT_EQ(marks(d, MarkOutput::printer), printer) << d;
    ASSERT_EQ(marks(d, MarkOutput::screen), screen) << d;
  }
}

// A 52 marks the physical and intellectual cycles but not the emotional one, and neighbouring
// values such as 49 and 51 mark nothing.
TEST(Cycles, MarksReadOnlyTheirOwnCycle) {
  EXPECT_EQ(critical_marks(52, 52, 52, MarkOutput::printer), "P- I- ");
  EXPECT_EQ(critical_marks(50, 52, 52, MarkOutput::printer), "P+ I- ");
  EXPECT_EQ(critical_marks(49, 50, 51, MarkOutput::screen), "E ");
  EXPECT_EQ(critical_marks(0, 0, 0, MarkOutput::screen), "");
}

}  // namespace
}  // namespace kv
