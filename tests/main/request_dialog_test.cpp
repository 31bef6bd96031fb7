/*
 * Drives the request dialog with typed keys on a scripted host, then checks the step it ends in,
 * the request it filled, the bells and the screen. The tests queue their keys and call run(),
 * which starts the dialog and carries on through the steps it hands over to; resume() continues
 * after the name list has come back. F10 and a program switch leave as exceptions, not as steps.
 * The host and the program last for a whole test, so one run's leftovers are there for the next.
 */
#include "main/request_dialog.h"

#include <gtest/gtest.h>

#include "main/main_loop.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::ScriptedHost;
using test::TempDir;
using test::text_at;

const std::string kEsc = key::esc;

class RequestDialogTest : public ::testing::Test {
 protected:
  void keys(const std::string& s) { host.keys(s); }
  Step run(RequestKind kind = RequestKind::chart) {
    program.request_kind = kind;
    return follow(run_request_dialog(program));
  }
  Step resume() { return follow(resume_request_dialog(program)); }
  // Goes on through the steps the dialog hands the request to, up to the
  // menu or back from the name list.
  Step follow(Step step) {
    // back_from_name_list is not among these steps, so the loop ends there and the test calls
    // resume() itself. The menu steps end it too.
    while (step == Step::name_list || step == Step::show_chart || step == Step::print_chart ||
           step == Step::forecast)
      step = run_step(program, step);
    return step;
  }

  // The order of these members counts: each is built from ones above it, the program last.
  TempDir dir;
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
};

TEST_F(RequestDialogTest, GivingUpAtEachQuestion) {
  struct Case {
    std::string keys;
    Step step;
  };
  const std::string to_count = "06091995Ada\r07041776";
  // ESC abandons the request everywhere but at the output question, reached with n for no cover
  // sheet, where it gives redraw_main_menu. After y that question is skipped and the spacing comes
  // next, so ESC abandons there.
  const Case cases[] = {
      {kEsc, Step::abandon_to_main_menu},
      {"0609" + kEsc, Step::abandon_to_main_menu},
      {"06091995" + kEsc, Step::abandon_to_main_menu},
      {"06091995Ada\r0" + kEsc, Step::abandon_to_main_menu},
      {to_count + kEsc, Step::abandon_to_main_menu},
      {to_count + "5\r" + kEsc, Step::abandon_to_main_menu},
      {to_count + "5\rn" + kEsc, Step::redraw_main_menu},
      {to_count + "5\rnp" + kEsc, Step::abandon_to_main_menu},
      {to_count + "5\ry" + kEsc, Step::abandon_to_main_menu},
      {to_count + "5\rnp\r" + kEsc, Step::abandon_to_main_menu},
  };
  for (const Case& c : cases) {
    keys(c.keys);
    EXPECT_EQ(run(), c.step) << c.keys;
    // A key left over would mean that the dialog ended before it reached the ESC.
    EXPECT_EQ(host.pending_inputs(), 0u) << c.keys;
  }
}

TEST_F(RequestDialogTest, DayCountEntries) {
  struct Case {
    std::string entries;
    int count;
  };
  // A refused entry is asked for again, so a row can hold several. 0, abc, -3 and 40000 are
  // refused, 32767 is accepted, and 30abc counts as 30. Halves go to the even neighbour: 2.5 gives
  // 2 and 3.5 gives 4.
  const Case cases[] = {{"30abc\r", 30},           {"0\rabc\r2.5\r", 2}, {"3.5\r", 4},
                        {"40000\r32767\r", 32767}, {"-3\r  7\r", 7},     {"1\r", 1}};
  for (const Case& c : cases) {
    keys("06091995Ada\r07041776" + c.entries + kEsc);
    EXPECT_EQ(run(), Step::abandon_to_main_menu);
    EXPECT_EQ(program.request.day_count, c.count) << c.entries;
  }
}

TEST_F(RequestDialogTest, CollectsTheRequest) {
  keys(
      "06091995ada lovelace\r07041776"
      "30\r"
      "y"
      "d" +
      kEsc);
  EXPECT_EQ(run(), Step::abandon_to_main_menu);  // ESC at the printer panel
  const ChartRequest& r = program.request;
  EXPECT_EQ(r.start_date, (CalendarDate{6, 9, 1995.0f}));
  EXPECT_EQ(r.start_weekday, 5);  // a Friday
  EXPECT_EQ(r.name, "ada lovelace");
  EXPECT_EQ(r.birth_date, (CalendarDate{7, 4, 1776.0f}));
  EXPECT_EQ(r.birth_weekday, 4);  // a Thursday
  // Days from birth to the start date: 219 * 365 + 52 leap days = 79987 up to 4 July 1995, less
  // the 25 days from 9 June.
  EXPECT_EQ(r.days, 79962);
  EXPECT_EQ(r.day_count, 30);
  EXPECT_EQ(r.cover_sheet, CoverSheet::yes);
  EXPECT_EQ(r.spacing, LineSpacing::double_spaced);
  EXPECT_TRUE(con.f10_armed());
}

TEST_F(RequestDialogTest, SpacingAndOutputKeys) {
  struct Case {
    std::string keys;
    LineSpacing spacing;
    int bells;
  };
  // q and an extended key do not answer the output question: each rings the bell once and the p
  // after it still counts. Capitals work like small letters.
  const Case cases[] = {{"nqp\r", LineSpacing::single, 1},
                        {"n" + key::extended(59) + "Pl", LineSpacing::double_with_lines, 1},
                        {"\rs", LineSpacing::single, 0},
                        {"NPD", LineSpacing::double_spaced, 0}};
  for (const Case& c : cases) {
    host.bells = 0;
    keys(
        "06091995Ada\r07041776"
        "5\r" +
        c.keys + kEsc);
    EXPECT_EQ(run(), Step::abandon_to_main_menu) << c.keys;
    EXPECT_EQ(program.request.spacing, c.spacing) << c.keys;
    EXPECT_EQ(host.bells, c.bells) << c.keys;
  }
}

TEST_F(RequestDialogTest, TodayAndRejectedDates) {
  host.date = {12, 25, 1995};
  keys(
      "\r"
      "Ada\r"
      "02301995"
      "07041776" +
      kEsc);
  EXPECT_EQ(run(), Step::abandon_to_main_menu);
  EXPECT_EQ(program.request.start_date, (CalendarDate{12, 25, 1995.0f}));
  // The rejected date is asked for again, so the second eight digits are kept.
  EXPECT_EQ(program.request.birth_date, (CalendarDate{7, 4, 1776.0f}));
  EXPECT_EQ(host.bells, 1);  // the rejection of 30 February
}

TEST_F(RequestDialogTest, ScreenTextsOfTheQuestions) {
  keys("06091995");
  keys(kEsc);
  EXPECT_EQ(run(RequestKind::forecast), Step::abandon_to_main_menu);
  EXPECT_EQ(text_at(con, 8, 26, 28), "  *** FORECAST PROGRAM ***  ");
  EXPECT_EQ(text_at(con, 12, 21, 38), "      Who is this forecast for?       ");
  EXPECT_EQ(text_at(con, 18, 22, 37), "   OR ENTER `X' FOR NAME DATABASE!   ");
  EXPECT_EQ(con.cell(8, 26).fg, 15);
  EXPECT_EQ(con.cell(8, 26).bg, 2);
  EXPECT_EQ(con.cell(17, 22).fg, 14);
  EXPECT_EQ(con.cell(17, 22).bg, 0);
  EXPECT_EQ(text_at(con, 21, 30, 37), "Press <ESC> to abort!                ");
  EXPECT_EQ(con.cell(21, 30).fg, 14);
  EXPECT_EQ(con.cell(21, 30).bg, 1);

  keys("06091995Ada\r0704" + kEsc);
  EXPECT_EQ(run(), Step::abandon_to_main_menu);
  EXPECT_EQ(text_at(con, 8, 26, 28), "* C H A R T  P R O G R A M *");
  EXPECT_EQ(text_at(con, 12, 21, 38), "        What is the birthdate         ");
  // The dialog puts in the dashes itself; the underscore stands where the next digit goes.
  EXPECT_EQ(text_at(con, 14, 29, 18), "to use? 07-04-_   ");
  EXPECT_EQ(text_at(con, 17, 22, 37), "      ENTER DATE AS MM-DD-YYYY       ");
  // In the first run this row held the name database hint.
  EXPECT_EQ(text_at(con, 18, 22, 37), std::string(37, ' '));
  EXPECT_EQ(text_at(con, 19, 22, 37), " Example: July 4, 1776 = 07-04-1776  ");
  EXPECT_EQ(con.cell(14, 29).fg, 11);
  EXPECT_EQ(con.cell(14, 37).fg, 15);
}

TEST_F(RequestDialogTest, F10AtTheNameQuestionOn) {
  keys("06091995Ad" + key::f10);
  EXPECT_THROW(run(), F10Pressed);
}

TEST_F(RequestDialogTest, F10StopsAPrintout) {
  // The space at the printer panel starts the printout, so F10 arrives while it is under way.
  keys(
      "06091995Ada\r07041776"
      "300\rnp\r " +
      key::f10 + "x");
  EXPECT_THROW(run(), F10Pressed);
  EXPECT_EQ(host.pending_inputs(), 1u);  // the key after F10 is still there
  EXPECT_EQ(host.printer_give_ups, 1);
  EXPECT_EQ(host.printed[1].find("\f"), std::string::npos);  // not to its end
}

// A printer that takes 200 bytes a second: F10 typed while the printout
// waits for it reaches the menu at once, and the rest is given up.
TEST_F(RequestDialogTest, F10LeavesASlowPrintoutAtOnce) {
  host.printer_us_per_byte = 5000;
  keys("06091995Ada\r07041776300\rnp\r ");
  host.after(2'000'000);
  host.press(key::f10);
  EXPECT_THROW(run(), F10Pressed);
  // F10 comes at 2 s and the way out may take 0.1 s. At 200 bytes a second that lets through about
  // 420 bytes at most, hence the limit of 500 below.
  EXPECT_LT(host.now, 2'000'000 + 100'000);
  EXPECT_EQ(host.printer_give_ups, 1);
  EXPECT_LT(host.printed[1].size(), 500u);
}

// A forecast asks for no day count, cover sheet or spacing: day_count becomes 1 and the output
// question follows the birth date.
TEST_F(RequestDialogTest, ForecastAsksOnlyDatePersonAndBirthDate) {
  keys("06091995Ada\r07041776s");  // s: at the forecast hand-off's output question
  EXPECT_THROW(run(RequestKind::forecast), test::ProgramSwitched);
  EXPECT_EQ(program.request.day_count, 1);
  EXPECT_EQ(host.pending_inputs(), 0u);
}

TEST_F(RequestDialogTest, NamePickerRoundTrip) {
  // A record has 128 bytes: 23 for the name, 10 for the date and 95 more. The name ends before the
  // two spaces, so the x behind them must not come back.
  std::string names = "Grace Hopper  x" + std::string(8, ' ') + "12091906  " + std::string(95, '-');
  names += std::string(23, ' ') + std::string(10, ' ') + std::string(95, ' ');
  dir.write("NAMES.DAT", names);
  keys("06091995x\r1\r");
  EXPECT_EQ(run(RequestKind::forecast), Step::back_from_name_list);
  EXPECT_EQ(program.request.name, "Grace Hopper");
  // The dialog goes on with the picked birth date up to the forecast hand-off.
  keys("s");
  EXPECT_THROW(resume(), test::ProgramSwitched);
  EXPECT_EQ(program.request.day_count, 1);  // the forecast path
  EXPECT_EQ(program.request.birth_date, (CalendarDate{12, 9, 1906.0f}));
  EXPECT_EQ(host.pending_inputs(), 0u);

  // An empty slot leads to the birth-date question.
  keys(
      "\r"
      "X\r2\r");
  EXPECT_EQ(run(), Step::back_from_name_list);
  keys(
      "07041776"
      "5\r" +
      kEsc);
  EXPECT_EQ(resume(), Step::abandon_to_main_menu);
  EXPECT_EQ(program.request.birth_date, (CalendarDate{7, 4, 1776.0f}));
  EXPECT_EQ(program.request.day_count, 5);
}

TEST_F(RequestDialogTest, GivingUpAfterARejectedPickLeavesTheRequest) {
  // The stored birth date is 30 February: the pick goes through, but the dialog then rings the
  // bell and asks for the date.
  dir.write("NAMES.DAT", "Bob" + std::string(20, ' ') + "02301990  " + std::string(95, ' '));
  keys("06091995x\r1\r");
  EXPECT_EQ(run(RequestKind::forecast), Step::back_from_name_list);
  keys("07" + kEsc);  // at the birth-date question that follows the rejection
  EXPECT_EQ(resume(), Step::abandon_to_main_menu);
  EXPECT_EQ(host.bells, 1);
}

}  // namespace
}  // namespace kv
