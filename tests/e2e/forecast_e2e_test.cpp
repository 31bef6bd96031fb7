// The daily forecast across the real programs: KV45 writes the heading,
// KV45MOD2 the reading on the same screen and page, then KV45 again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/readings.h"
#include "request_walk.h"
#include "support/pdf_text.h"
#include "tmux_session.h"

namespace kv::e2e {
namespace {

// Runs `command` between two snapshots of the terminal mode, then says DONE.
std::string between_mode_snapshots(const std::string& command) {
  return "stty -g > before.txt; printf 'shell-before\\n'; " + command +
         "; echo $? > rc.txt; stty -g > after.txt; echo DONE; sleep 60";
}

// Ada, born 15 January 1950, on 31 December 1995: P 34, E 50, I 32.
constexpr const char* kCode = "LCL";

void request_forecast(TmuxSession& t) {
  walk_to_main_menu(t);
  walk_request(t, "f", "12311995", "Ada", "01151950");
}

const std::vector<std::string> kHeading = {
    "",
    std::string(28, ' ') + "DAILY FORECAST FOR ADA",
    std::string(27, ' ') + "BIRTHDATE: 15 JANUARY, 1950",
    std::string(29, ' ') + "DATE: 31 DECEMBER, 1995",
    std::string(9, ' ') + std::string(60, '-'),
    "",
};

// The heading on rows 1-6, the reading from row 7, the rest blank.
void expect_forecast_screen(const std::string& screen) {
  const std::vector<std::string> rows = screen_rows(screen);
  for (std::size_t r = 0; r < kHeading.size(); ++r)
    EXPECT_EQ(rows[r], kHeading[r]) << "row " << r + 1;
  const Reading* reading = find_reading(kCode);
  ASSERT_NE(reading, nullptr);
  const std::size_t n = reading->lines.size();
  for (std::size_t i = 0; i < n; ++i)
    EXPECT_EQ(rows[6 + i], std::string(reading->lines[i])) << "row " << 7 + i;
  for (std::size_t r = 6 + n; r < 25; ++r) EXPECT_EQ(rows[r], "") << "row " << r + 1;
}

void expect_back_in_the_menu(TmuxSession& t) {
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
  EXPECT_EQ(t.screen().find("Version 4.5"), std::string::npos);
  EXPECT_EQ(t.file("FORECAST.DAT"), "    " + std::string(124, '\0'));
}

TEST(ForecastEndToEnd, ToTheScreen) {
  TmuxSession t(bin_dir() + "/KV45");
  request_forecast(t);
  t.keys("s");
  ASSERT_TRUE(t.wait_for("DAILY FORECAST FOR ADA")) << t.screen();
  const Reading* reading = find_reading(kCode);
  ASSERT_NE(reading, nullptr);
  ASSERT_TRUE(t.wait_for(std::string(reading->lines.back()))) << t.screen();
  expect_forecast_screen(t.screen());
  EXPECT_EQ(t.file("FORECAST.DAT"), "S" + std::string(kCode) + std::string(124, '\0'));
  expect_back_in_the_menu(t);
  EXPECT_FALSE(std::filesystem::exists(t.dir() + "/LPT1.PRN"));
}

// Asks for the forecast on the printer; its reading, once the last line of
// it shows.
const Reading* print_forecast(TmuxSession& t) {
  request_forecast(t);
  t.keys("p");
  EXPECT_TRUE(t.wait_for("and PRESS ANY KEY to Print!")) << t.screen();
  t.keys("Enter");
  const Reading* reading = find_reading(kCode);
  if (reading) {
    EXPECT_TRUE(t.wait_for(std::string(reading->lines.back()))) << t.screen();
  }
  return reading;
}

// The printed page. The two date lines end with the year's trailing space,
// the title does not.
std::string printed_page(const Reading& reading) {
  std::string page = "\r\n\r\n\r\n" + kHeading[1] + "\r\n\r\n" + kHeading[2] + " \r\n\r\n" +
                     kHeading[3] + " \r\n\r\n" + kHeading[4] + "\r\n\r\n";
  for (std::string_view line : reading.lines) page.append(line).append("\r\n");
  return page + "\f";
}

TEST(ForecastEndToEnd, ToThePrinterOnOnePage) {
  TmuxSession t(bin_dir() + "/KV45", "KV45_LPT1=forecast.prn");
  const Reading* reading = print_forecast(t);
  ASSERT_NE(reading, nullptr);
  expect_forecast_screen(t.screen());
  const std::string page = printed_page(*reading);
  EXPECT_EQ(t.file("forecast.prn"), page);
  expect_back_in_the_menu(t);
  t.keys("x");
  EXPECT_EQ(t.file("forecast.prn"), page);
}

// KV45 prints the heading, KV45MOD2 the reading: one job, so one PDF of one
// page.
TEST(ForecastEndToEnd, ToAPdfPrinterAsOneFileOfOnePage) {
  TmuxSession t(bin_dir() + "/KV45", "KV45_LPT1=pdf:out");
  const Reading* reading = print_forecast(t);
  ASSERT_NE(reading, nullptr);
  expect_back_in_the_menu(t);
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(t.dir() + "/out"))
    files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);
  const std::vector<test::PageText> pages = test::pdf_page_text(files[0]);
  EXPECT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages, test::printout_page_text(printed_page(*reading)));
}

TEST(ForecastEndToEnd, ModulesStartedByHandLeaveTheGuardLinesInTheShell) {
  for (const char* module : {"KV45MOD2", "KV45MOD3"}) {
    SCOPED_TRACE(module);
    // The files as KV45 and a finished comparison leave them.
    TmuxSession t("printf '    ' > FORECAST.DAT; printf ' ' > COMPAT.DAT; " +
                  between_mode_snapshots(bin_dir() + "/" + module));
    ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
    // On a cleared screen from row 1, and still there after the program.
    const std::vector<std::string> rows = screen_rows(t.screen());
    EXPECT_EQ(rows[0], "This is not the main program file!");
    EXPECT_EQ(rows[1], "Type KV or KV45 to run Kestravia...");
    EXPECT_EQ(rows[2], "DONE");
    EXPECT_EQ(t.file("rc.txt"), "0\n");
    EXPECT_EQ(t.file("before.txt"), t.file("after.txt"));
    EXPECT_EQ(t.file("FORECAST.DAT"), "    ");
    EXPECT_EQ(t.file("COMPAT.DAT"), " ");
  }
}

// A copy of one program alone in a directory: its sibling is missing.
std::string lone_copy(const std::string& program) {
  return "mkdir lone && cp " + bin_dir() + "/" + program + " lone/ && ";
}

TEST(ForecastEndToEnd, ReportModuleThatCannotStartBringsTheMenuBack) {
  struct Case {
    std::string setup;
    std::string line;
  };
  const Case cases[] = {
      {"", "KV45MOD2 cannot be started: No such file or directory"},
      {"cp " + bin_dir() + "/KV45MOD2 lone/ && chmod -x lone/KV45MOD2 && ",
       "KV45MOD2 cannot be started: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TmuxSession t(lone_copy("KV45") + c.setup + "lone/KV45");
    request_forecast(t);
    t.keys("s");
    ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
    EXPECT_EQ(screen_rows(t.screen())[23], c.line);
    t.keys("x");
    ASSERT_TRUE(t.wait_for("Thank you for using KESTRAVIA")) << t.screen();
  }
}

TEST(ForecastEndToEnd, ModuleWithoutKV45EndsWithOneLine) {
  TmuxSession t("printf 'SHHH' > FORECAST.DAT; " + lone_copy("KV45MOD2") +
                between_mode_snapshots("lone/KV45MOD2 2> err.txt"));
  const Reading* reading = find_reading("HHH");
  ASSERT_NE(reading, nullptr);
  ASSERT_TRUE(t.wait_for(std::string(reading->lines[0]))) << t.screen();
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
  EXPECT_EQ(t.file("err.txt"), "KV45MOD2: cannot start KV45: No such file or directory\n");
  EXPECT_EQ(t.file("rc.txt"), "1\n");
  EXPECT_EQ(t.file("before.txt"), t.file("after.txt"));
  EXPECT_EQ(screen_rows(t.screen())[0], "shell-before");
}

// A data file a module cannot use: one line on row 24, a key, then KV45 by
// the module's way back.
TEST(ForecastEndToEnd, ModuleDataFileFaultIsOneLineThenKV45) {
  {
    SCOPED_TRACE("KV45MOD3, COMPAT.DAT a directory");
    TmuxSession t("printf '    ' > FORECAST.DAT; mkdir COMPAT.DAT; " + bin_dir() + "/KV45MOD3",
                  "KV45_DISPLAY=0");
    const std::string line = " COMPAT.DAT cannot be opened: it is a directory - PRESS ANY KEY";
    ASSERT_TRUE(t.wait_for(line)) << t.screen();
    EXPECT_EQ(screen_rows(t.screen())[23], line);
    t.keys("Space");
    ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();  // no logo: the flag was "S"
    EXPECT_EQ(t.file("FORECAST.DAT"), "    " + std::string(124, '\0'));
    t.keys("x");
    ASSERT_TRUE(t.wait_for("Thank you for using KESTRAVIA")) << t.screen();
  }
  {
    SCOPED_TRACE("KV45MOD2, FORECAST.DAT a directory");
    TmuxSession t("mkdir FORECAST.DAT; " +
                  between_mode_snapshots(bin_dir() + "/KV45MOD2 2> err.txt"));
    const std::string line = " FORECAST.DAT cannot be opened: it is a directory - PRESS ANY KEY";
    ASSERT_TRUE(t.wait_for(line)) << t.screen();
    EXPECT_EQ(screen_rows(t.screen())[23], line);
    t.keys("Space");
    // KV45, started in its place, cannot use the file either: it says so at
    // its menu, and the session goes on.
    ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
    EXPECT_EQ(screen_rows(t.screen())[23], " FORECAST.DAT cannot be opened: it is a directory");
    t.keys("x");
    ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
    EXPECT_EQ(t.file("err.txt"), "");
    EXPECT_EQ(t.file("rc.txt"), "0\n");
    EXPECT_EQ(t.file("before.txt"), t.file("after.txt"));
  }
}

}  // namespace
}  // namespace kv::e2e
