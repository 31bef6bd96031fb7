// The compatibility comparison across the real programs: KV45 hands over,
// KV45MOD3 asks for the date and both persons and shows (and prints) the
// four percentages, then KV45 comes back to its main menu.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "request_walk.h"
#include "support/comparison_screen.h"
#include "support/name_records.h"
#include "tmux_session.h"

namespace kv::e2e {
namespace {

// The report of Ada and Bob, then blanks down to the closing line.
std::vector<std::string> report_screen() {
  std::vector<std::string> rows = test::ada_and_bob_report_rows();
  rows.resize(22);
  rows.push_back(std::string(24, ' ') + "- Press Any Key For Main Menu -");
  rows.resize(25);
  return rows;
}
const std::vector<std::string> kReport = report_screen();

// From the main menu to the output question; the second person is picked
// from slot 1 of NAMES.DAT when `pick_bob` is set.
void compare_ada_and_bob(TmuxSession& t, bool pick_bob) {
  walk_to_main_menu(t);
  t.keys("c");
  ASSERT_TRUE(t.wait_for("C O M P A R I S O N  M E N U")) << t.screen();
  ASSERT_TRUE(t.wait_for("for the comparison?")) << t.screen();
  EXPECT_EQ(t.file("COMPAT.DAT"), " ");
  t.text("06091995");
  ASSERT_TRUE(t.wait_for("Who is first person for comparison?")) << t.screen();
  t.text("Ada");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("What is the birthdate")) << t.screen();
  t.text("01241964");
  ASSERT_TRUE(t.wait_for("Who is second person to compare?")) << t.screen();
  if (pick_bob) {
    t.keys("x Enter");
    ASSERT_TRUE(t.wait_for("NAME COMPARISON SELECT PROGRAM")) << t.screen();
    ASSERT_TRUE(t.wait_for("Select second name...")) << t.screen();
    t.keys("1 Enter");
  } else {
    t.text("Bob");
    t.keys("Enter");
    ASSERT_TRUE(t.wait_for("What is the birthdate")) << t.screen();
    t.text("05011987");
  }
  ASSERT_TRUE(t.wait_for("(S)creen or (P)rinter?")) << t.screen();
  EXPECT_NE(t.screen().find("Press <ESC> to Cancel Operation"), std::string::npos);
}

void expect_report_screen(const TmuxSession& t) {
  ASSERT_TRUE(t.wait_for("- Press Any Key For Main Menu -")) << t.screen();
  const std::vector<std::string> rows = screen_rows(t.screen());
  for (std::size_t r = 0; r < kReport.size(); ++r)
    EXPECT_EQ(rows[r], kReport[r]) << "row " << r + 1;
}

void expect_back_in_the_menu(TmuxSession& t) {
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
  EXPECT_EQ(t.screen().find("Version 4.5"), std::string::npos);  // no logo
  EXPECT_NE(t.screen().find("(C)ompatibility"), std::string::npos);
  EXPECT_EQ(t.file("FORECAST.DAT"), "    " + std::string(124, '\0'));
  EXPECT_EQ(t.file("COMPAT.DAT"), " ");
}

TEST(CompatEndToEnd, ToTheScreen) {
  TmuxSession t(bin_dir() + "/KV45");
  compare_ada_and_bob(t, false);
  t.keys("s");
  expect_report_screen(t);
  expect_back_in_the_menu(t);
  EXPECT_EQ(t.file("LPT1.PRN"), "");
}

TEST(CompatEndToEnd, ToThePrinterWithAPickedPerson) {
  TmuxSession t(bin_dir() + "/KV45", "KV45_LPT1=compat.prn");
  {
    std::ofstream names(t.dir() + "/NAMES.DAT", std::ios::binary);
    names << test::name_record("Bob", "05011987");
  }
  compare_ada_and_bob(t, true);
  t.keys("p");
  ASSERT_TRUE(t.wait_for("and PRESS ANY KEY to Print!")) << t.screen();
  t.keys("Enter");
  expect_report_screen(t);
  // The 18 lines of the printout, then a form feed and a line break; the
  // date line ends in the blank after the year.
  std::string page = "\r\n\r\n\r\n" + kReport[1] + "\r\n\r\n" + kReport[2] + "\r\n" + kReport[3] +
                     "\r\n" + kReport[4] + "\r\n" + kReport[5] + " \r\n" + kReport[6] + "\r\n";
  for (int r : {8, 10, 12, 14}) page += "\r\n" + kReport[std::size_t(r)] + "\r\n";
  page += "\f\r\n";
  EXPECT_EQ(t.file("compat.prn"), page);
  expect_back_in_the_menu(t);
}

// A printout that fails says so on row 24 with the print command's own
// reason, until a key; then KV45's menu.
TEST(CompatEndToEnd, AFailedPrintoutIsReported) {
  TmuxSession t(bin_dir() + "/KV45",
                "KV45_LPT1='|cat > /dev/null; echo \"lp: Destination \\\"raw\\\" is not accepting "
                "jobs.\" >&2; exit 1'");
  compare_ada_and_bob(t, false);
  t.keys("p");
  ASSERT_TRUE(t.wait_for("and PRESS ANY KEY to Print!")) << t.screen();
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("PRINTER IS NOT RESPONDING - PLEASE CHECK")) << t.screen();
  const std::vector<std::string> rows = screen_rows(t.screen());
  EXPECT_EQ(rows[23],
            " PRINTER IS NOT RESPONDING - PLEASE CHECK lp: Destination \"raw\" is not accepting");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_NE(t.screen().find("PRINTER IS NOT RESPONDING"), std::string::npos) << "until a key";
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
  EXPECT_EQ(t.file("FORECAST.DAT"), "    " + std::string(124, '\0'));
}

// FORECAST.DAT turned into a directory while the session runs: the module
// shows the fault, still starts KV45, and KV45 shows it at its menu instead
// of ending.
TEST(CompatEndToEnd, AForecastFileFaultOnTheWayBackKeepsTheSession) {
  TmuxSession t(bin_dir() + "/KV45");
  compare_ada_and_bob(t, false);
  const std::string forecast = t.dir() + "/FORECAST.DAT";
  std::filesystem::remove(forecast);
  std::filesystem::create_directory(forecast);
  t.keys("s");
  expect_report_screen(t);
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("it is a directory - PRESS ANY KEY")) << t.screen();
  t.keys("Space");
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
  const std::vector<std::string> rows = screen_rows(t.screen());
  EXPECT_EQ(rows[23], " FORECAST.DAT cannot be opened: it is a directory");
  t.keys("x");
  ASSERT_TRUE(t.wait_for("Thank you for using")) << t.screen();
}

}  // namespace
}  // namespace kv::e2e
