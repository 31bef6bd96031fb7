// The real KV45 in a real terminal (tmux at 80x25).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "request_walk.h"
#include "support/pdf_text.h"
#include "tmux_session.h"

namespace kv::e2e {
namespace {

// Runs KV45 between two snapshots of the terminal mode, then says DONE.
// KV45_PID runs KV45 with its process id in pid.txt.
std::string wrapped(const std::string& program) {
  std::string run = bin_dir() + "/" + program;
  const std::string marker = "KV45_PID";
  if (program == marker) run = "(echo $BASHPID > pid.txt; exec " + bin_dir() + "/KV45)";
  return "stty -g > before.txt; printf 'shell-before\\n'; " + run +
         "; echo $? > rc.txt; stty -g > after.txt; echo DONE; sleep 60";
}

TEST(KV45EndToEnd, LogoMenuExitAndTerminalRestored) {
  TmuxSession t(wrapped("KV45"));
  walk_to_main_menu(t);
  const std::string menu = t.screen();
  EXPECT_NE(menu.find("(B)iorhythm"), std::string::npos);
  EXPECT_NE(menu.find("KESTRAVIA version 4.5"), std::string::npos);
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Thank you for using KESTRAVIA version 4.5")) << t.screen();
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
  EXPECT_EQ(t.file("rc.txt"), "0\n");
  EXPECT_EQ(t.file("before.txt"), t.file("after.txt"));
  // Back on the normal screen, with what the shell had written before.
  EXPECT_NE(t.screen().find("shell-before"), std::string::npos);
  EXPECT_TRUE(t.wait_for_file("FORECAST.DAT"));
  EXPECT_EQ(t.file("FORECAST.DAT"), std::string("    ") + std::string(124, '\0'));
}

// Ctrl-C, SIGTERM and SIGHUP give the terminal back, and the program ends by
// the signal, so the shell sees 128 + its number.
TEST(KV45EndToEnd, EndSignalsRestoreTheTerminalAndEndTheProgramBySignal) {
  struct Case {
    const char* signal;  // sent with kill; null: Ctrl-C typed
    const char* status;
  };
  for (const Case& c : {Case{nullptr, "130\n"}, Case{"TERM", "143\n"}, Case{"HUP", "129\n"}}) {
    const std::string name = c.signal ? c.signal : "Ctrl-C";
    // The shell lives on after its child ends by Ctrl-C, to tell how it ended.
    TmuxSession t("trap : INT; " + wrapped("KV45_PID"));
    ASSERT_TRUE(t.wait_for("Version 4.5")) << t.screen();
    ASSERT_TRUE(t.wait_for_file("pid.txt"));
    if (c.signal)
      ASSERT_EQ(std::system(("kill -" + name + " " + t.file("pid.txt")).c_str()), 0);
    else
      t.keys("C-c");
    ASSERT_TRUE(t.wait_for("DONE")) << name << "\n" << t.screen();
    EXPECT_EQ(t.file("rc.txt"), c.status) << name;
    EXPECT_EQ(t.file("before.txt"), t.file("after.txt")) << name;
    EXPECT_NE(t.screen().find("shell-before"), std::string::npos) << name;
  }
}

TEST(KV45EndToEnd, NotATerminalIsOneLineAndStatusOne) {
  TmuxSession t(bin_dir() + "/KV45 < /dev/null > out.txt 2> err.txt; echo $? > rc.txt; sleep 60");
  ASSERT_TRUE(t.wait_for_file("rc.txt"));
  EXPECT_EQ(t.file("rc.txt"), "1\n");
  const std::string err = t.file("err.txt");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(KV45EndToEnd, TerminalOfNoKnownTypeIsOneLineAndStatusOne) {
  for (const char* setting : {"TERM=dumb", "-u TERM"}) {
    TmuxSession t("stty -g > before.txt; env " + std::string(setting) + " " + bin_dir() +
                  "/KV45 2> err.txt; echo $? > rc.txt; stty -g > after.txt; echo DONE; sleep 60");
    ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
    EXPECT_EQ(t.file("rc.txt"), "1\n") << setting;
    EXPECT_EQ(t.file("before.txt"), t.file("after.txt")) << setting;
    const std::string err = t.file("err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("KV45: the terminal type", 0), 0u) << err;
  }
}

TEST(KV45EndToEnd, DataFileThatCannotBeCreatedEndsWithOneLine) {
  TmuxSession t("mkdir FORECAST.DAT; " + wrapped("KV45 2> err.txt"));
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
  EXPECT_EQ(t.file("rc.txt"), "1\n");
  EXPECT_EQ(t.file("before.txt"), t.file("after.txt"));
  const std::string err = t.file("err.txt");
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_NE(err.find("FORECAST.DAT"), std::string::npos) << err;
}

std::vector<std::string> lines_of(const std::string& screen) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = screen.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(screen.substr(start, end - start));
  return lines;
}

// Goes from the logo through a chart request for Ada, born 1 January 1990,
// starting 1 January 1990, up to the day count.
void request_chart(TmuxSession& t, const std::string& days) {
  walk_to_main_menu(t);
  walk_request(t, "b", "01011990", "Ada", "01011990");
  t.text(days);
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("cover sheet")) << t.screen();
}

TEST(KV45EndToEnd, ScreenChartScrollsBelowItsHeader) {
  TmuxSession t(wrapped("KV45"));
  request_chart(t, "30");
  t.keys("n");
  ASSERT_TRUE(t.wait_for("(S)creen or (P)rinter?")) << t.screen();
  t.keys("s");
  ASSERT_TRUE(t.wait_for("FRI  JAN 19  1990")) << t.screen();  // the first pause
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("End - Press Any Key to return to Main Menu")) << t.screen();
  const std::vector<std::string> rows = lines_of(t.screen());
  ASSERT_GE(rows.size(), 24u);
  EXPECT_EQ(rows[0].rfind("BIORHYTHM FOR ADA", 0), 0u) << rows[0];
  EXPECT_NE(rows[0].find("Down < CRITICAL > Up"), std::string::npos);
  EXPECT_EQ(rows[1], std::string(79, '-'));
  // Rows 3-22 hold the chart's last twenty days in order, then the end line.
  for (int day = 11; day <= 30; ++day) {
    const std::string& r = rows[std::size_t(day - 11 + 2)];
    char date[16];
    std::snprintf(date, sizeof date, "JAN %2d  1990", day);
    EXPECT_EQ(r.substr(5, 12), date) << r;
  }
  EXPECT_NE(rows[22].find("End - Press Any Key"), std::string::npos) << rows[22];
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
}

// Goes from the chart request to the printout of a chart of `days` days in
// single spacing.
void print_chart(TmuxSession& t, const std::string& days = "3") {
  walk_to_main_menu(t);
  walk_request(t, "b", "01011990", "Ada", "01011990");
  walk_to_printout(t, days);
}

TEST(KV45EndToEnd, PrintsAChartToTheDefaultPrinterFile) {
  TmuxSession t(wrapped("KV45"), "KV45_LPT1=chart.prn");
  print_chart(t);
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
  t.keys("x");
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
  const std::string printed = t.file("chart.prn");
  EXPECT_EQ(printed.rfind("\x1b@\r\n\r\n\r\nPAGE # 1 - FOR ADA", 0), 0u) << printed;
  EXPECT_NE(printed.find("**** HAPPY NEW YEAR ****"), std::string::npos);
  EXPECT_NE(printed.find("MON  JAN  1  1990 E* P+ I+ "), std::string::npos) << printed;
  EXPECT_EQ(printed.back(), '\f');
}

// Prints a chart of 100 days with its cover sheet and ends KV45; the
// session's directory.
std::string print_chart_with_cover_sheet(TmuxSession& t) {
  request_chart(t, "100");
  t.keys("y");
  EXPECT_TRUE(t.wait_for("to SINGLE space")) << t.screen();
  t.keys("Enter");
  EXPECT_TRUE(t.wait_for("Press ANY KEY to Print")) << t.screen();
  t.keys("Space");
  EXPECT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
  t.keys("x");
  EXPECT_TRUE(t.wait_for("DONE")) << t.screen();
  return t.dir();
}

TEST(KV45EndToEnd, APdfPrinterPrintsTheSamePages) {
  TmuxSession to_file(wrapped("KV45"), "KV45_LPT1=chart.prn");
  print_chart_with_cover_sheet(to_file);
  const std::string printed = to_file.file("chart.prn");
  TmuxSession to_pdf(wrapped("KV45"), "KV45_LPT1=pdf:out KV45_PAPER=a4");
  const std::string out = print_chart_with_cover_sheet(to_pdf) + "/out";
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(out)) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u) << "one job, one file";
  const std::vector<test::PageText> pages = test::pdf_page_text(files[0]);
  // Without NUMLINES.DAT the chart has no page ends: it runs on to the next
  // sheet, 66 lines to a page.
  EXPECT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages, test::printout_page_text(printed));
  EXPECT_NEAR(test::pdf_words(files[0], 1, 1).at(0).height, 841.89, 0.01) << "A4";
}

// "State:" of a process from /proc ("" once it is gone, reaped).
std::string process_state(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("State:", 0) == 0) return line;
  return "";
}

// A print command that still runs after it has read the whole printout has
// the job: no failure, the menu once the program has waited its short while,
// and the command, left to finish, leaves no zombie.
TEST(KV45EndToEnd, APrintCommandThatLingersAfterItsJobIsNoFailure) {
  TmuxSession t(wrapped("KV45"), "KV45_LPT1='|echo $$ > cmd.pid; cat > out.prn; sleep 11'");
  print_chart(t);
  ASSERT_TRUE(t.wait_for("M A I N  M E N U", std::chrono::seconds(20))) << t.screen();
  EXPECT_EQ(t.screen().find("NOT RESPONDING"), std::string::npos);
  const std::string pid = t.file("cmd.pid").substr(0, t.file("cmd.pid").find('\n'));
  ASSERT_FALSE(pid.empty());
  EXPECT_NE(process_state(pid), "") << "still running";
  EXPECT_EQ(process_state(pid).find("zombie"), std::string::npos);
  const std::string printed = t.file("out.prn");
  EXPECT_EQ(printed.rfind("\x1b@\r\n\r\n\r\nPAGE # 1 - FOR ADA", 0), 0u) << printed;
  EXPECT_EQ(printed.back(), '\f') << "whole";
  std::string state = process_state(pid);
  for (int i = 0; i < 100 && !state.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    state = process_state(pid);
  }
  EXPECT_EQ(state, "") << "reaped once it has ended";
  t.keys("x");
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
  EXPECT_EQ(t.file("rc.txt"), "0\n");
}

// The print command of a job given up: it appends each line it reads and
// notes its process id first, and EOF-SEEN once its input has ended.
const char* const kLineLoop =
    "KV45_LPT1='|echo $$ > cmd.pid; while read -r l; do echo \"$l\" >> got.prn; sleep 0.01; "
    "done; echo EOF-SEEN >> status'";

// A 365-day chart to that command, given up a second into the printout by
// F10 or by a signal to KV45: the command is stopped before its input ends,
// so it never takes the half chart as a whole one, and none outlives KV45.
TEST(KV45EndToEnd, AChartPrintoutGivenUpStopsItsCommand) {
  for (const char* way : {"F10", "TERM", "INT", "HUP"}) {
    SCOPED_TRACE(way);
    TmuxSession t("trap : INT; " + wrapped("KV45_PID"), kLineLoop);
    print_chart(t, "365");
    ASSERT_TRUE(t.wait_for_file("got.prn"));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (std::string(way) == "F10") {
      t.keys("F10");
      ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
    } else {
      ASSERT_EQ(std::system(("kill -" + std::string(way) + " " + t.file("pid.txt")).c_str()), 0);
      ASSERT_TRUE(t.wait_for("DONE")) << t.screen();
    }
    const std::string pid = t.file("cmd.pid").substr(0, t.file("cmd.pid").find('\n'));
    ASSERT_FALSE(pid.empty());
    std::string state = process_state(pid);
    for (int i = 0; i < 50 && !state.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      state = process_state(pid);
    }
    EXPECT_EQ(state, "") << "the command was ended";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(t.file("status"), "") << "the command never saw the end of its input";
    const std::string got = t.file("got.prn");
    EXPECT_GT(got.size(), 0u);
    EXPECT_EQ(got.find("DEC 31"), std::string::npos) << "half a chart at most";
  }
}

}  // namespace
}  // namespace kv::e2e
