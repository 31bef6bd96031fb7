/*
 * Checks the console's cursor, wrapping, scrolling, colours and key reading against a scripted
 * host. Tests queue input on the host first and then call the console, because a read without
 * limit on an empty queue throws. Results are read back through the console's cells and cursor and
 * through the host's counters and clock. Rows and columns count from 1, on a screen 80 columns
 * wide.
 */
#include "ui/console.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "ui/wait_key_or_click.h"

namespace kv {
namespace {

using test::ScriptedHost;

class ConsoleTest : public ::testing::Test {
 protected:
  ScriptedHost host;
  // Built from host, so it must be declared after it.
  Console con{host};
};

TEST_F(ConsoleTest, ItemThatDoesNotFitStartsOnTheNextRow) {
  const std::string sixty(60, 'x');
  struct Case {
    int col;
    int row_written;
    int col_written;
  };
  // Sixty characters from column 25 would end at column 84, so they move to row 8; from column 21
  // they end exactly at column 80 and stay on row 7.
  for (const Case& c : {Case{25, 8, 1}, Case{21, 7, 21}, Case{1, 7, 1}}) {
    con.set_colours({7, 0});
    con.clear();
    con.at(7, c.col, sixty);
    EXPECT_EQ(test::text_at(con, c.row_written, c.col_written, 60), sixty) << c.col;
  }
}

TEST_F(ConsoleTest, ItemLongerThanARowIsWrittenFromTheCursor) {
  con.at(3, 70, std::string(90, 'y'));
  // Eleven of the 90 characters fill columns 70 to 80, and the other 79 go to row 4, which leaves
  // the cursor at column 80.
  EXPECT_EQ(test::text_at(con, 3, 70, 11), std::string(11, 'y'));
  EXPECT_EQ(test::text_at(con, 4, 1, 80), std::string(79, 'y') + " ");
  EXPECT_EQ(con.row(), 4);
  EXPECT_EQ(con.col(), 80);
}

TEST_F(ConsoleTest, FullRowLineMovesDownOnce) {
  con.move(3, 1);
  con.write_line(std::string(80, '='));
  con.write_line("next");
  EXPECT_EQ(test::row(con, 4), "next");
  con.move(5, 1);
  con.write(std::string(80, '-'));
  // The row of dashes has left row 5 full, so this character lands on row 6 and the two line
  // breaks after it lead to row 8.
  con.write("x");
  con.line_break();
  con.line_break();
  EXPECT_EQ(test::text_at(con, 6, 1, 1), "x");
  EXPECT_EQ(con.row(), 8);
}

TEST_F(ConsoleTest, WritingUsesCurrentColoursWithBlinkAndTitleBackground) {
  // Foreground 30 is 14 plus 16, and the 16 shows as blink; background 10 comes back as its low
  // three bits, 2.
  con.set_colours({30, 10});
  con.at(1, 1, "A");
  const Cell c = con.cell(1, 1);
  EXPECT_EQ(c.fg, 14);
  EXPECT_TRUE(c.blink);
  EXPECT_EQ(c.bg, 2);
  con.set_colours({-1, 1});  // background only
  con.at(1, 2, "B");
  EXPECT_EQ(con.cell(1, 2).fg, 14);
  EXPECT_EQ(con.cell(1, 2).bg, 1);
}

TEST_F(ConsoleTest, LineBreakOnLastRowOfRegionScrollsOnlyTheRegion) {
  con.at(1, 1, "header");
  con.set_scroll_region(3, 24);
  con.at(3, 1, "first");
  con.at(24, 1, "last");
  // The break moves rows 4 to 24 up by one: "last" goes to row 23, "first" is lost, and row 24 is
  // blank.
  con.line_break();
  EXPECT_EQ(test::row(con, 1), "header");
  EXPECT_EQ(test::row(con, 23), "last");
  EXPECT_EQ(test::row(con, 24), "");
  EXPECT_EQ(test::row(con, 3), "");
  EXPECT_EQ(con.row(), 24);
  EXPECT_EQ(host.scrolls, 1);
}

TEST_F(ConsoleTest, ClearFillsTheRegionAndHomesToItsFirstRow) {
  con.at(1, 1, "keep");
  con.set_scroll_region(3, 24);
  con.at(5, 1, "gone");
  con.set_colours({7, 1});
  con.clear();
  EXPECT_EQ(test::row(con, 1), "keep");
  EXPECT_EQ(test::row(con, 5), "");
  EXPECT_EQ(con.cell(5, 1).bg, 1);
  EXPECT_EQ(con.row(), 3);
  EXPECT_EQ(con.col(), 1);
}

TEST_F(ConsoleTest, TabWritesSpacesOrStartsANewLine) {
  con.at(2, 1, "abc");
  con.tab(10);
  EXPECT_EQ(con.col(), 10);
  con.write("x");
  // The cursor is at column 11, already past column 5, so the tab has to go to the next row.
  con.tab(5);
  EXPECT_EQ(con.row(), 3);
  EXPECT_EQ(con.col(), 5);
}

TEST_F(ConsoleTest, ReadLineEditsAndLimits) {
  host.type("ab");
  host.press(key::backspace);
  host.type("c");
  // An extended key adds nothing to the line, and the earlier backspace took the "b", so "ac"
  // remains.
  host.press(key::extended(72));
  host.press(key::enter);
  con.move(14, 31);
  EXPECT_EQ(con.read_line(), "ac");
  EXPECT_EQ(test::text_at(con, 14, 31, 3), "ac ");

  // Input past 255 characters is dropped, yet the Enter behind it still ends the line.
  host.type(std::string(300, 'z'));
  host.press(key::enter);
  con.move(1, 1);
  EXPECT_EQ(con.read_line().size(), 255u);

  host.type("12");
  host.press(key::esc);
  EXPECT_EQ(con.read_line(), key::esc);
}

TEST_F(ConsoleTest, ArmedF10InterruptsKeyReads) {
  host.press(key::f10);
  EXPECT_EQ(con.wait_key(), key::f10);
  con.arm_f10();
  host.type("ab");
  host.press(key::f10);
  EXPECT_THROW(con.read_line(), F10Pressed);
}

TEST_F(ConsoleTest, F10BetweenStepsKeepsOtherKeys) {
  host.type("ab");
  con.check_f10();  // not armed: nothing read
  EXPECT_EQ(host.pending_inputs(), 2u);
  con.arm_f10();
  con.check_f10();
  EXPECT_EQ(con.wait_key(), "a");
  host.press(key::f10);
  auto steps_until_f10 = [&] {
    // The clock stands still here and a check need not look at the input each time, so the test
    // accepts the F10 at whichever of 64 steps sees it.
    for (int i = 1; i <= 64; ++i) try {
        con.check_f10();
      } catch (const F10Pressed&) {
        return i;
      }
    return 0;
  };
  EXPECT_GT(steps_until_f10(), 0);
  // The F10 was taken from the queue when it was reported, so it is not read a second time.
  EXPECT_EQ(con.poll_key(), "");
}

// A slow job (a slow printer) takes milliseconds a step: F10 is seen at the
// next step, however few steps came before it.
TEST_F(ConsoleTest, F10IsSeenAtOnceInASlowJob) {
  con.arm_f10();
  con.check_f10();
  host.press(key::f10);
  host.now += 10'000;
  EXPECT_THROW(con.check_f10(), F10Pressed);
}

TEST_F(ConsoleTest, StateSurvivesAHandOver) {
  con.set_scroll_region(3, 24);
  con.set_colours({14, 1});
  con.at(10, 20, "hello");
  Console other(host);
  ASSERT_TRUE(other.restore_state(con.save_state()));
  EXPECT_EQ(other.image(), con.image());
  EXPECT_EQ(other.fg(), 14);
  EXPECT_EQ(other.scroll_top(), 3);
  EXPECT_FALSE(other.restore_state("garbage"));
}

TEST_F(ConsoleTest, WaitKeyOrClick) {
  // No input: three ticks time out after about 0.16 s.
  EXPECT_EQ(wait_key_or_click(con, 3), 0);
  EXPECT_GE(host.now, 3 * kTickUs);
  EXPECT_LT(host.now, 4 * kTickUs);

  // A key pressed before the wait does not end it; one during it does.
  host.type("q");
  host.after(kTickUs);
  host.type("a");
  EXPECT_EQ(wait_key_or_click(con, 0), 'a');

  host.after(10);
  host.press(key::extended(59));
  // The result tells the kinds of input apart by range: an extended key is 256 plus its code, a
  // click 512 plus its buttons.
  EXPECT_EQ(wait_key_or_click(con, 0), 256 + 59);

  host.after(10);
  host.click(2);
  EXPECT_EQ(wait_key_or_click(con, 45), 512 + 2);
}

}  // namespace
}  // namespace kv
