/*
 * Drives the comparison module from its first question to its end with scripted keys, then checks
 * the screen, the printed bytes and the files it leaves. Keys are queued first; run() then expects
 * the module to end by switching to KV45, while run_until_the_keys_end() stops it at the first
 * wait the script cannot answer, so that the open question can be looked at. A run uses up the
 * token in kCompatFile, so it has to be written again before the next one. The console shows the
 * state after the end, host.waited the screen at an awaited key.
 */
#include "compat/comparison_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compat/comparison_report.h"
#include "core/handoff_files.h"
#include "modules/module_guard.h"
#include "support/comparison_screen.h"
#include "support/name_records.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/comparison_page.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::name_record;
using test::ProgramSwitched;
using test::row;
using test::ScriptedHost;
using test::TempDir;
using test::text_at;

const std::string kEsc = key::esc;
const std::string kF10 = key::f10;

// On 9 June 1995 a person born on 24 January 1964 stands at the top of all
// three cycles (P 68, E 70, I 71), one born on 1 May 1987 at their bottom
// (P 31, E 29, I 28).
const std::string kDate = "06091995";
// The name ends with Enter, but the eight digits of the date do not: the date field is complete
// with its last digit, and an extra Enter would answer the next question.
const std::string kAda = "Ada\r01241964";
const std::string kBob = "Bob\r05011987";

// How the module ended, as the screen shows it.
enum class Ending {
  report_shown,   // finish after the report
  prompt_left,    // finish at the printer prompt: the question box still stands
  panel_blanked,  // abandon: rows 11 to 21 blanked from column 12
  unknown,
};

bool blank_in_panel_colours(const Console& con, int r, int first_col, int last_col) {
  // Colours count as well as the character, and both end columns are included: a blank left in
  // other colours is not taken for a wiped panel.
  for (int c = first_col; c <= last_col; ++c)
    if (con.cell(r, c) != (Cell{' ', 14, 1, false})) return false;
  return true;
}

Ending ending(const Console& con) {
  // "THE OVERAL" is the start of the report's last line, in columns 14 to 23 of row 15. The test
  // for a blanked panel below looks at the same columns of that row, so the two endings exclude
  // each other.
  if (text_at(con, 15, 14, 10) == "THE OVERAL") return Ending::report_shown;
  // The lower corners of the question box, which stand in row 17 at columns 15 and 65.
  if (con.cell(17, 15).ch == 212 && con.cell(17, 65).ch == 190) return Ending::prompt_left;
  // While a date is asked, rows 17 and 21 carry hints, so finding them blank shows that the panel
  // was wiped and not just left as it was.
  if (blank_in_panel_colours(con, 17, 12, 68) && blank_in_panel_colours(con, 21, 12, 68) &&
      blank_in_panel_colours(con, 15, 12, 23))
    return Ending::panel_blanked;
  return Ending::unknown;
}

// Row r of a shown image without trailing spaces.
std::string shown_row(const ScreenImage& image, int r) {
  std::string s;
  for (const Cell& c : image.cells[std::size_t(r - 1)]) s += char(c.ch);
  // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole string
  // is erased and the result is "".
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

// A report row as the screen showed it while the closing key was awaited,
// without the spaces around it.
std::string trimmed(const ScriptedHost& host, int r) {
  // Reads the image kept at the awaited key, not the console, because an ending that blanks the
  // panel would have changed the rows by now.
  std::string s = shown_row(host.waited, r);
  s.erase(0, s.find_first_not_of(' '));
  return s;
}

// Runs KV45MOD3 until it starts KV45.
void run(Console& con, PrintChannel& printer) {
  // The module hands over to the next program by throwing, so a plain return is a failure. Any
  // other exception, such as a refused start or a script that ran out, passes through and fails
  // the test.
  try {
    run_comparison_module(con, printer);
    ADD_FAILURE() << "KV45 was not started";
  } catch (const ProgramSwitched& s) {
    EXPECT_EQ(s.program, "KV45");
  }
}

class ComparisonModuleTest : public ::testing::Test {
 protected:
  ComparisonModuleTest() { dir.write(kCompatFile, "1"); }

  void keys(const std::string& s) { host.keys(s); }
  void run() { kv::run(con, printer); }
  // Runs KV45MOD3, armed anew, until it waits for a key the script lacks.
  void run_until_the_keys_end() {
    // Writing the token again lets one test make several such runs in a row; without it the second
    // would be refused before its first question.
    dir.write(kCompatFile, "1");
    EXPECT_THROW(run_comparison_module(con, printer), test::ScriptEnded);
  }
  Ending ending() const { return kv::ending(con); }
  std::string trimmed(int r) const { return kv::trimmed(host, r); }

  TempDir dir;
  // Declared before con and printer, which are built on it: members are constructed in this order
  // and destroyed in the reverse one.
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
};

TEST_F(ComparisonModuleTest, ReportOnTheScreenWithNegativePercentages) {
  keys(kDate + kAda + kBob + "s" + "x");
  run();
  ASSERT_EQ(ending(), Ending::report_shown);
  // No key left over means that each one was asked for: "s" as the answer to the output question
  // and "x" as the closing key.
  EXPECT_EQ(host.pending_inputs(), 0u);
  const std::vector<std::string> rows = test::ada_and_bob_report_rows();
  const ScreenImage& shown = host.waited;  // while the closing key was awaited
  for (int r = 1; r <= 15; ++r) EXPECT_EQ(shown_row(shown, r), rows[r - 1]) << r;
  for (int r = 16; r <= 22; ++r) EXPECT_EQ(shown_row(shown, r), "") << r;
  EXPECT_EQ(shown_row(shown, 23), std::string(24, ' ') + "- Press Any Key For Main Menu -");
  EXPECT_EQ(shown_row(shown, 24), "");
  // Image indexes start at 0, so this is row 9, column 17: the T of "THE 23-DAY", after 16 blanks.
  // The two cells below are the screen's opposite corners and show that the report's colours reach
  // the edges.
  EXPECT_EQ(shown.cells[8][16], (Cell{'T', 14, 1, false}));
  EXPECT_EQ(shown.cells[0][0], (Cell{' ', 14, 1, false}));
  EXPECT_EQ(shown.cells[24][79], (Cell{' ', 14, 1, false}));
  EXPECT_TRUE(host.printed.empty());
  EXPECT_EQ(read_forecast_record().output_flag, 'S');
}

TEST_F(ComparisonModuleTest, ReportRowsOfOneHundredAndOfNegativePercentages) {
  struct Case {
    CompatibilityResult result;
    std::string physical, overall;
  };
  // Each result lists the physical, emotional and intellectual percentages and then the overall
  // one. A number from 0 up has a space before it ("IS 57 %"), while a minus sign takes the place
  // of that space ("IS-2 %").
  const Case cases[] = {
      {{100, 100, 100, 100},
       "THE 23-DAY PHYSICAL CYCLE IS 100 % COMPATIBLE.",
       "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS 100 %."},
      {{-2, 90, 83, 57},
       "THE 23-DAY PHYSICAL CYCLE IS-2 % COMPATIBLE.",
       "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS 57 %."},
      {{0, -5, -2, -3},
       "THE 23-DAY PHYSICAL CYCLE IS 0 % COMPATIBLE.",
       "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS-3 %."},
  };
  ComparisonDialog d;
  d.date = {12, 25, 1995.0f};
  d.persons[0].name = "grace hopper";
  d.persons[1].name = "Al";
  for (const Case& c : cases) {
    // Builds the page directly, without running the module, because these percentages are chosen
    // freely and need not belong to real birth dates.
    const ReportPage lines = comparison_page(d.date, d.persons, c.result);
    ASSERT_EQ(lines.size(), 10u);
    auto text = [](const ReportLine& l) {
      std::string s;
      for (const ReportItem& item : l.items) s += item.text;
      return s;
    };
    EXPECT_EQ(text(lines[6]), c.physical);
    EXPECT_EQ(text(lines[9]), c.overall);
    // Names of 12 and 2 characters: column 39 - 7; "FOR DATE:" with DECEMBER
    // (L = 17): 37 - 8.5 = 28.5, rounded to the even 28.
    EXPECT_EQ(text(lines[3]), "GRACE HOPPER & AL");
    EXPECT_EQ(lines[3].start_col(), 32);
    EXPECT_EQ(text(lines[4]), "FOR DATE: 25 DECEMBER, 1995 ");
    EXPECT_EQ(lines[4].start_col(), 28);
  }
}

TEST_F(ComparisonModuleTest, PrintedReportIsEighteenLinesAndAFormFeed) {
  // "P" chooses the printer, "k" answers the hint to make it ready, and "x" closes the report that
  // stays on the screen afterwards.
  keys(kDate + kAda + kBob + "P" + "k" + "x");
  run();
  ASSERT_EQ(ending(), Ending::report_shown);
  const std::string rule(60, '-');
  // The names line follows the same centring as on the screen: ADA and BOB have 6 letters
  // together, so it starts in column 39 - 3 = 36, after 35 blanks. The date line keeps the blank
  // that follows the year.
  const std::string expected = "\r\n\r\n\r\n" + std::string(27, ' ') +
                               "COMPATIBILITY COMPARISON!\r\n"
                               "\r\n" +
                               std::string(9, ' ') + rule + "\r\n" + std::string(35, ' ') +
                               "COMPARING:\r\n" + std::string(35, ' ') + "ADA & BOB\r\n" +
                               std::string(29, ' ') + "FOR DATE: 9 JUNE, 1995 \r\n" +
                               std::string(9, ' ') + rule +
                               "\r\n"
                               "\r\n" +
                               std::string(16, ' ') +
                               "THE 23-DAY PHYSICAL CYCLE IS-2 % COMPATIBLE.\r\n"
                               "\r\n" +
                               std::string(16, ' ') +
                               "THE 28-DAY EMOTIONAL CYCLE IS-5 % COMPATIBLE.\r\n"
                               "\r\n" +
                               std::string(15, ' ') +
                               "THE 33-DAY INTELLECTUAL CYCLE IS-2 % COMPATIBLE.\r\n"
                               "\r\n" +
                               std::string(13, ' ') +
                               "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS-3 %.\r\n"
                               "\f\r\n";
  EXPECT_EQ(host.printed[1], expected);
  EXPECT_EQ(host.printer_jobs, 1);
}

// A printer that notes what the screen showed when the first bytes came.
class WatchedPrinterHost : public ScriptedHost {
 public:
  bool printer_send(int port, std::string_view bytes) override {
    // The copy is made once and before the bytes are passed on, so it holds the screen as it was
    // when printing began. Empty sends are passed on without counting as a start.
    if (!bytes.empty() && !seen_first_bytes) {
      seen_first_bytes = true;
      shown_then = shown;
    }
    return ScriptedHost::printer_send(port, bytes);
  }
  bool seen_first_bytes = false;
  ScreenImage shown_then;
};

TEST(ComparisonPrintout, TheReportIsOnTheScreenWhileItPrints) {
  TempDir dir;
  dir.write(kCompatFile, "1");
  // The fixture's host is a plain ScriptedHost, so this test builds its own console and printer
  // channel around the watching one.
  WatchedPrinterHost host;
  Console con(host);
  PrintChannel printer(host);
  host.keys(kDate + kAda + kBob + "p" + " " + "x");
  run(con, printer);
  ASSERT_TRUE(host.seen_first_bytes);
  EXPECT_EQ(shown_row(host.shown_then, 2), std::string(27, ' ') + "COMPATIBILITY COMPARISON!");
  EXPECT_EQ(shown_row(host.shown_then, 15),
            std::string(13, ' ') + "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS-3 %.");
  EXPECT_EQ(shown_row(host.shown_then, 23),
            std::string(24, ' ') + "- Press Any Key For Main Menu -");
}

// A failed printout says so on row 24 (with the printer's own reason, when it
// gave one) until a key, then goes back to KV45 the way of that moment.
TEST_F(ComparisonModuleTest, PrinterFailureAtEitherPoint) {
  const std::string failure = " PRINTER IS NOT RESPONDING - PLEASE CHECK";
  const std::string reason = "lp: Destination \"raw\" is not accepting jobs.";
  struct Case {
    long fail_after;
    std::string reason;
    Ending ending;
    bool report_drawn;
    std::string row24;  // without its trailing blanks
  };
  // The failure text has 41 characters. Alone it is centred in the 80 columns, (80 - 41) / 2
  // giving 19 blanks before it. With a reason it starts in column 1, and 41 + 1 for the space
  // leaves 38 characters, so the 44 of this reason are cut after "accepting".
  const Case cases[] = {
      // cannot be reached after the printer hint
      {0, "", Ending::prompt_left, false, std::string(19, ' ') + failure},
      // fails while the report is printed
      {40, "", Ending::panel_blanked, true, std::string(19, ' ') + failure},
      {40, reason, Ending::panel_blanked, true, failure + " " + reason.substr(0, 38)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fail_after);
    SCOPED_TRACE(c.reason);
    TempDir fresh;
    fresh.write(kCompatFile, "1");
    host.printer_fail_after = c.fail_after;
    host.printer_reason = c.reason;
    keys(kDate + kAda + kBob + "p" + " ");
    bool waited_at_the_line = false;
    // The last key is not in the script but typed from here, once row 24 shows the expected line.
    // A module that went on without waiting there would leave waited_at_the_line false; a wrong
    // text would too, as no key would come.
    host.on_idle = [&] {
      if (waited_at_the_line || row(con, 24) != c.row24) return;
      waited_at_the_line = true;
      host.type("k");
    };
    run();
    // The hook refers to locals of this round and must not outlive them, since the host is shared
    // by the cases.
    host.on_idle = nullptr;
    EXPECT_TRUE(waited_at_the_line);
    EXPECT_EQ(ending(), c.ending);
    EXPECT_EQ(host.pending_inputs(), 0u);
    EXPECT_EQ(row(con, 24), c.row24);
    // Compares two truth values: the title has to be on the screen if the report was drawn, and
    // missing if the printer failed before that.
    EXPECT_EQ(text_at(con, 2, 28, 25) == "COMPATIBILITY COMPARISON!", c.report_drawn);
    EXPECT_EQ(text_at(con, 13, 35, 11), "Please Wait");
    EXPECT_EQ(read_forecast_record().output_flag, 'S');
  }
}

// The ESC and F10 paths of the dialog. F10 is armed from the first person
// step on; it repeats the step in progress, and a completed person stays.
TEST_F(ComparisonModuleTest, EscAndF10Paths) {
  // An empty names or date is not compared, which suits the cases that end without a report and
  // those where the date has no part.
  struct Case {
    const char* name;
    std::string keys;
    Ending ending;
    std::string names = "";  // the report's names line
    std::string date = "";   // and its date line
  };
  const std::string to_report = kDate + kAda + kBob;
  // The answers after F10 show which step was repeated. Before it is armed the key is ignored, so
  // "06" and "091995" still make one date. At the first name it leads back to the date, where
  // Enter takes the host's current date, 7 June 1995, instead of the 9 June typed before. At the
  // second name the date and Ada stay, and just Bob is entered again. At the closing key it leads
  // back to the output question, which ESC then abandons.
  const Case cases[] = {
      {"ESC in the date field", "06" + kEsc, Ending::panel_blanked},
      {"ESC at the first name", kDate + "Ad" + kEsc, Ending::panel_blanked},
      {"ESC in the birth date field", kDate + "Ada\r0124" + kEsc, Ending::panel_blanked},
      {"ESC in the second birth date field", kDate + kAda + "Bob\r" + kEsc, Ending::panel_blanked},
      {"ESC at the output question", to_report + "q" + kEsc, Ending::panel_blanked},
      {"F10 before it is armed", "06" + kF10 + "091995" + kAda + kBob + "s ", Ending::report_shown,
       "ADA & BOB", "FOR DATE: 9 JUNE, 1995"},
      {"F10 at the first name: the date again", kDate + "Zed" + kF10 + "\r" + kAda + kBob + "s ",
       Ending::report_shown, "ADA & BOB", "FOR DATE: 7 JUNE, 1995"},
      {"F10 in the first birth date field",
       kDate + "Zed\r012" + kF10 + "12251995" + kAda + kBob + "s ", Ending::report_shown,
       "ADA & BOB", "FOR DATE: 25 DECEMBER, 1995"},
      {"F10 in the first person's picker", kDate + "x\r" + kF10 + kDate + kAda + kBob + "s ",
       Ending::report_shown, "ADA & BOB", "FOR DATE: 9 JUNE, 1995"},
      {"F10 at the second name", kDate + kAda + "Zed" + kF10 + kBob + "s ", Ending::report_shown,
       "ADA & BOB", "FOR DATE: 9 JUNE, 1995"},
      {"F10 in the second birth date field", kDate + kAda + "Zed\r05" + kF10 + kBob + "s ",
       Ending::report_shown, "ADA & BOB"},
      {"F10 at the output question", to_report + kF10 + "s ", Ending::report_shown, "ADA & BOB"},
      {"F10 at the printer hint", to_report + "p" + kF10 + "s ", Ending::report_shown, "ADA & BOB"},
      {"F10 at the closing key", to_report + "s" + kF10 + kEsc, Ending::panel_blanked},
      {"F10 in the date field after F10",
       kDate + "Zed" + kF10 + "06" + kF10 + kDate + kAda + kBob + "s ", Ending::report_shown,
       "ADA & BOB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir fresh;
    fresh.write(kCompatFile, "1");
    // Arming stays with a console, so one shared by the cases would come to the unarmed case with
    // F10 already armed by an earlier run.
    Console console(host);  // F10 not armed yet
    keys(c.keys);
    kv::run(console, printer);
    EXPECT_EQ(host.pending_inputs(), 0u);
    EXPECT_EQ(kv::ending(console), c.ending);
    if (!c.names.empty()) {
      EXPECT_EQ(kv::trimmed(host, 5), c.names);
    }
    if (!c.date.empty()) {
      EXPECT_EQ(kv::trimmed(host, 6), c.date);
    }
    EXPECT_TRUE(host.printed.empty());
  }
}

TEST_F(ComparisonModuleTest, F10RedrawsTheMenuAndRepeatsTheStep) {
  keys(kDate + kAda + "Zed" + kF10);
  run_until_the_keys_end();  // at the repeated second person question
  // The second person is asked for again, not the first: Ada was complete and is kept.
  EXPECT_EQ(text_at(con, 12, 21, 38), "  Who is second person to compare?    ");
  EXPECT_EQ(text_at(con, 14, 22, 38), std::string(38, ' '));  // "Zed" is gone
  EXPECT_EQ(text_at(con, 8, 26, 28), "C O M P A R I S O N  M E N U");
  EXPECT_EQ(con.cell(5, 11), (Cell{' ', 11, 1}));
  EXPECT_EQ(con.row(), 14);
  // Column 31 is where the first letter of a name goes, so the cursor is back at the start of an
  // empty field.
  EXPECT_EQ(con.col(), 31);
}

// Cells that differ from the whole menu screen: outside the frame the screen
// is blank on black, and the frame's double line runs all the way round.
std::vector<std::string> stray_cells(const Console& con) {
  std::vector<std::string> stray;
  // Notes a cell as "row,column", so that a failing comparison with the empty list names the
  // places that are wrong.
  auto expect = [&](int r, int c, bool fits) {
    if (!fits) stray.push_back(std::to_string(r) + "," + std::to_string(c));
  };
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) {
      const Cell& cell = con.cell(r, c);
      if (r < 4 || r > 23 || c < 10 || c > 71) {
        expect(r, c, cell.ch == ' ' && cell.bg == 0);
      } else if (c == 10 || c == 71) {
        // The value for the left or right edge is worked out on each row but used just on rows 4
        // and 23, where the corners are; the rows between need the vertical line, 186.
        const int corner = r == 4 ? (c == 10 ? 201 : 187) : (c == 10 ? 200 : 188);
        expect(r, c, cell.ch == (r == 4 || r == 23 ? corner : 186));
      } else if (r == 23 || (r == 4 && (c < 24 || c > 46))) {
        expect(r, c, cell.ch == 205);
      }
    }
  return stray;
}

// The name list and the report cover the whole screen, not only the menu's
// frame: an armed F10 there brings the whole menu back before the step is
// asked again, so that nothing of them is left around it.
TEST_F(ComparisonModuleTest, F10OverTheWholeScreenBringsTheWholeMenuBack) {
  // The stored month is 13, so picking this entry has its date rejected and the birth date asked
  // over the list, which one of the cases below needs.
  dir.write("NAMES.DAT", name_record("Nobody", "13011995"));
  struct Case {
    const char* name;
    std::string keys;
    ScreenText repeated;  // what the repeated step shows
    int jobs = 0;
  };
  const ScreenText date_question{12, 21, "      What will be the date          "};
  const ScreenText output_question{13, 31, "Print Comparison to"};
  const std::string to_report = kDate + kAda + kBob;
  // Up to the end of the first person F10 leads back to the date question; during the second
  // person it repeats that person, and after the report it repeats the output question. The last
  // case expects one printer job, so going back does not print the report a second time.
  const Case cases[] = {
      {"in the first person's picker", kDate + "x\r" + kF10, date_question},
      {"in the second person's picker",
       kDate + kAda + "x\r" + kF10,
       {12, 21, "  Who is second person to compare?    "}},
      {"at the birth date asked over the list", kDate + "x\r1\r01" + kF10, date_question},
      {"at the closing key", to_report + "s" + kF10, output_question},
      {"at the closing key after the printout", to_report + "p " + kF10, output_question, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The host is shared by the cases, so jobs counted in an earlier one would spoil the
    // comparison at the end.
    host.printer_jobs = 0;
    keys(c.keys);
    run_until_the_keys_end();
    EXPECT_EQ(stray_cells(con), std::vector<std::string>{});
    EXPECT_EQ(text_at(con, 4, 24, 23), " KESTRAVIA version 4.5 ");
    EXPECT_EQ(text_at(con, 8, 26, 28), "C O M P A R I S O N  M E N U");
    EXPECT_EQ(text_at(con, c.repeated.row, c.repeated.col, int(c.repeated.text.size())),
              c.repeated.text);
    EXPECT_EQ(host.printer_jobs, c.jobs);
  }
}

TEST_F(ComparisonModuleTest, MenuAndDateStepInBothDisplayModes) {
  // Each sample is a character with its foreground and background colour. The title is the same in
  // both modes, while the other samples lose their blue background or their coloured text in mode
  // "0".
  struct Case {
    const char* display;
    Cell frame, banner, title, question, hint, abort, field_frame, strip;
  };
  const Case cases[] = {
      {"4",
       {201, 7, 1},
       {' ', 15, 1},
       {'C', 15, 7},
       {'W', 11, 1},
       {'P', 14, 0},
       {'P', 14, 1},
       {'f', 11, 1},
       {' ', 11, 1}},
      {"0",
       {201, 7, 0},
       {' ', 15, 0},
       {'C', 15, 7},
       {'W', 7, 0},
       {'P', 7, 0},
       {'P', 7, 0},
       {'f', 7, 0},
       {' ', 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    ::setenv("KV45_DISPLAY", c.display, 1);
    TempDir fresh;
    fresh.write(kCompatFile, "1");
    keys(kEsc);
    run();
    ::unsetenv("KV45_DISPLAY");
    // ESC is the only key, so this is the screen at the date question, before the module blanked
    // the panel.
    const ScreenImage& s = host.waited;
    auto cell = [&](int r, int col) { return s.cells[r - 1][col - 1]; };
    auto text = [&](int r, int col, int n) {
      std::string t;
      for (int i = 0; i < n; ++i) t += char(s.cells[r - 1][col - 1 + i].ch);
      return t;
    };
    EXPECT_EQ(cell(4, 10), c.frame);
    EXPECT_EQ(cell(23, 71).ch, 188);
    EXPECT_EQ(text(4, 24, 23), " KESTRAVIA version 4.5 ");
    EXPECT_EQ(cell(4, 24), c.banner);
    EXPECT_EQ(cell(7, 24), (Cell{201, 0, 7}));
    EXPECT_EQ(text(8, 26, 28), "C O M P A R I S O N  M E N U");
    EXPECT_EQ(cell(8, 26), c.title);
    EXPECT_EQ(text(12, 21, 37), "      What will be the date          ");
    EXPECT_EQ(cell(12, 27), c.question);
    EXPECT_EQ(text(17, 22, 36), "   Press <Enter> for Current Date   ");
    EXPECT_EQ(text(18, 22, 36), "    or ENTER DATE AS MM-DD-YYYY     ");
    EXPECT_EQ(text(19, 22, 36), " Example: June 9, 1995 = 06-09-1995 ");
    EXPECT_EQ(cell(17, 25), c.hint);
    EXPECT_EQ(text(21, 30, 37), "Press <ESC> to abort!                ");
    EXPECT_EQ(cell(21, 30), c.abort);
    // An empty date field: the cursor's underscore stands at the first digit, and the dashes are
    // there before anything is typed.
    EXPECT_EQ(text(14, 27, 27), "for the comparison?  _ -  -");
    EXPECT_EQ(cell(14, 27), c.field_frame);
    EXPECT_EQ(cell(20, 12), c.strip);
    EXPECT_EQ(cell(20, 69), c.strip);
  }
}

TEST_F(ComparisonModuleTest, PersonStepTexts) {
  // Without an Enter after "Ad" the run stops inside the name field, with the question and its
  // hints still on the screen.
  keys(kDate + "Ad");
  run_until_the_keys_end();
  EXPECT_EQ(text_at(con, 12, 21, 38), "  Who is first person for comparison? ");
  EXPECT_EQ(text_at(con, 17, 22, 37), "           ENTER FULL NAME           ");
  EXPECT_EQ(text_at(con, 18, 22, 37), "   OR ENTER `X' FOR NAME DATABASE!   ");
  EXPECT_EQ(text_at(con, 19, 22, 38), std::string(38, ' '));
  EXPECT_EQ(text_at(con, 14, 22, 12), "         Ad ");
  // The field text above starts in column 22 with nine blanks, which puts the first letter in
  // column 31.
  EXPECT_EQ(con.cell(14, 31), (Cell{'A', 11, 1}));
  EXPECT_EQ(con.cell(17, 22), (Cell{' ', 14, 0}));
  EXPECT_TRUE(con.f10_armed());
}

TEST_F(ComparisonModuleTest, BirthDateQuestionAfterATypedName) {
  keys(kDate + "Ada\r0704");
  run_until_the_keys_end();
  EXPECT_EQ(text_at(con, 12, 21, 38), "        What is the birthdate         ");
  // Four digits in, the cursor has passed both dashes by itself and waits at the year.
  EXPECT_EQ(text_at(con, 14, 21, 26), "        to use? 07-04-_   ");
  EXPECT_EQ(text_at(con, 17, 22, 37), "      ENTER DATE AS MM-DD-YYYY       ");
  EXPECT_EQ(text_at(con, 18, 22, 37), std::string(37, ' '));
  EXPECT_EQ(text_at(con, 19, 22, 37), " Example: July 4, 1776 = 07-04-1776  ");
  EXPECT_EQ(text_at(con, 21, 30, 37), "Press <ESC> to abort!                ");
}

TEST_F(ComparisonModuleTest, SecondPersonAndCancelHint) {
  keys(kDate + kAda + "B");
  run_until_the_keys_end();
  EXPECT_EQ(text_at(con, 12, 21, 38), "  Who is second person to compare?    ");
  EXPECT_EQ(con.cell(1, 1), (Cell{' ', 15, 0}));  // the screen cleared to black

  // "q", Enter and the extended key answer neither (S) nor (P), so the question must still stand
  // when the script runs out.
  keys(kDate + kAda + kBob + "q\r" + key::extended(59));
  run_until_the_keys_end();  // at the output question
  EXPECT_EQ(text_at(con, 12, 21, 38), std::string(38, ' '));
  EXPECT_EQ(text_at(con, 18, 22, 37), "   Press <ESC> to Cancel Operation   ");
  EXPECT_EQ(text_at(con, 13, 31, 19), "Print Comparison to");
  EXPECT_EQ(text_at(con, 15, 30, 22), "(S)creen or (P)rinter?");
  EXPECT_EQ(con.cell(13, 31), (Cell{'P', 14, 0}));
  EXPECT_EQ(con.cell(11, 15), (Cell{213, 15, 0}));
  EXPECT_EQ(con.cell(17, 65), (Cell{190, 15, 0}));
  EXPECT_EQ(con.cell(18, 17).fg, 8);  // the shadow
  EXPECT_EQ(host.bells, 0);           // other keys are ignored without a sound

  keys(kDate + kAda + kBob + "p");
  run_until_the_keys_end();  // at the printer hint
  EXPECT_EQ(text_at(con, 13, 27, 26), "Make sure printer is ready");
  EXPECT_EQ(text_at(con, 15, 27, 27), "and PRESS ANY KEY to Print!");
  // Choosing the printer sends nothing yet; printing waits for the key that answers this hint.
  EXPECT_TRUE(host.printed.empty());
}

TEST_F(ComparisonModuleTest, PickedPersonsAndTheirStoredDates) {
  // Slot 1 holds a good date; slot 2 a date no calendar has; slot 3 is empty.
  dir.write("NAMES.DAT", name_record("Grace Hopper", "12091906") +
                             name_record("Nobody", "02301995") + name_record("", ""));
  struct Case {
    std::string keys;
    std::string names;
    int bells;  // one per rejected date
  };
  // A stored date that is rejected rings the bell once and is then asked for, hence the typed
  // 12091906 after slots 2 and 3. A name left empty by a plain Enter has no stored date to reject,
  // so its date is asked for without a bell, and the names line keeps its "&" with one side empty.
  // Both "x" and "X" open the picker.
  const Case cases[] = {
      {kDate + "x\r1\r" + "X\r1\r" + "s ", "GRACE HOPPER & GRACE HOPPER", 0},
      {kDate + "x\r2\r12091906" + "x\r1\r" + "s ", "NOBODY & GRACE HOPPER", 1},
      {kDate + "x\r1\r" + "x\r3\r12091906" + "s ", "GRACE HOPPER &", 1},
      {kDate + "\r12091906" + "X\r1\r" + "s ", "& GRACE HOPPER", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    dir.write(kCompatFile, "1");
    host.bells = 0;
    keys(c.keys);
    run();
    EXPECT_EQ(host.pending_inputs(), 0u);
    ASSERT_EQ(ending(), Ending::report_shown);
    EXPECT_EQ(trimmed(5), c.names);
    // Both persons have the birth date 12091906 in each case, stored or typed, so the cycles agree
    // fully. A date taken from the wrong slot or entry would show here.
    EXPECT_EQ(trimmed(9), "THE 23-DAY PHYSICAL CYCLE IS 100 % COMPATIBLE.");
    EXPECT_EQ(trimmed(15), "THE OVERALL COMPATIBLITY FOR THE ABOVE DATE IS 100 %.");
    EXPECT_EQ(host.bells, c.bells);
  }
}

TEST_F(ComparisonModuleTest, PickerTitlesAndRejectedDateQuestionOverTheList) {
  dir.write("NAMES.DAT", name_record("Nobody", "13011995"));
  // The "0" after the pick goes into the birth date field, which stands open because month 13 was
  // rejected.
  keys(kDate + "x\r1\r0");
  run_until_the_keys_end();
  EXPECT_EQ(row(con, 3), "                        NAME COMPARISON SELECT PROGRAM");
  const std::string first_command =
      " Select a name by typing in the corresponding number and pressing <Enter>       ";
  EXPECT_EQ(text_at(con, 23, 1, 74), first_command.substr(0, 74));
  EXPECT_EQ(host.bells, 1);  // the stored date is rejected
  EXPECT_EQ(text_at(con, 12, 21, 38), "        What is the birthdate         ");
  EXPECT_EQ(text_at(con, 14, 29, 18), "to use? 0_-  -    ");
  EXPECT_EQ(con.cell(14, 29), (Cell{'t', 11, 1}));
  // The menu's own corner is in column 10, so a corner in column 1 shows that the list is still
  // there under the question.
  EXPECT_EQ(text_at(con, 4, 1, 1), std::string(1, char(201)));  // over the list screen

  keys(kDate + kAda + "x\r");
  run_until_the_keys_end();
  EXPECT_EQ(text_at(con, 23, 1, 80),
            " Select second name... type in the corresponding number and press <Enter>       ");
}

TEST_F(ComparisonModuleTest, StartedByHandWithoutCompatDatRunsOnceThenRefuses) {
  TempDir fresh;  // no COMPAT.DAT
  keys(kEsc);
  run();
  // The run without a file leaves one that holds a single space, the mark of a used token, and
  // that is what makes the next start refuse.
  EXPECT_EQ(fresh.read(kCompatFile), " ");
  EXPECT_THROW(run_comparison_module(con, printer), StartRefused);
}

TEST_F(ComparisonModuleTest, AnyTokenButASpacePassesOnceAndLaterBytesStay) {
  // The zero byte needs its length given: built from the literal alone, the string would end
  // before it and be empty.
  for (const std::string& content : {std::string("1"), std::string("\0", 1), std::string("S"),
                                     std::string("1rest of the file\xff")}) {
    SCOPED_TRACE(content);
    dir.write(kCompatFile, content);
    keys(kEsc);
    run();
    // Just the first byte is overwritten with a space: "S" becomes " ", and "1rest..." keeps its
    // tail down to the 0xff byte. The refused start after it must leave the file as it is.
    EXPECT_EQ(dir.read(kCompatFile), " " + content.substr(1));
    EXPECT_THROW(run_comparison_module(con, printer), StartRefused);
    EXPECT_EQ(dir.read(kCompatFile), " " + content.substr(1));
  }
}

}  // namespace
}  // namespace kv
