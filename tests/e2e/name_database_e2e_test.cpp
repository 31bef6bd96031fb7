// The name database in the real KV45: entries added on the maintenance
// screen are picked with X in a chart request.
#include <gtest/gtest.h>

#include <string>

#include "request_walk.h"
#include "support/name_records.h"
#include "tmux_session.h"

namespace kv::e2e {
namespace {

// Starts and ends on the maintenance screen, so calls can follow one another. `listed` is the row
// as the screen shows it, the date with dashes and then the name. A failed ASSERT leaves only this
// helper, and the calling test runs on.
void add_entry(TmuxSession& t, const std::string& entry, const std::string& name,
               const std::string& birth_date, const std::string& listed) {
  t.keys("a");
  ASSERT_TRUE(t.wait_for("Which Entry do you want to Add?")) << t.screen();
  t.text(entry);
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("INPUT FULL NAME?")) << t.screen();
  t.text(name);
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("BIRTHDATE?")) << t.screen();
  t.text(birth_date);
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for(listed)) << t.screen();
  ASSERT_TRUE(t.wait_for("(ESC)ape = Main Menu")) << t.screen();
}

TEST(NameDatabaseEndToEnd, NamesAddedOnTheMaintenanceScreenArePickedForAChart) {
  // The sleep keeps the pane open after DONE, so its last screen can still be read.
  TmuxSession t(bin_dir() + "/KV45; echo DONE; sleep 60", "KV45_LPT1=chart.prn");
  walk_to_main_menu(t);
  t.keys("d");
  ASSERT_TRUE(t.wait_for("NAME DATABASE MAINTENANCE PROGRAM")) << t.screen();
  add_entry(t, "1", "Alan Turing", "06231912", "06-23-1912 Alan Turing");
  // The blanks around the date are typed too, yet the row and the record expected below have the
  // date without them.
  add_entry(t, "2", "Ada Lovelace", " 01011990 ", "01-01-1990 Ada Lovelace");
  EXPECT_EQ(t.file("NAMES.DAT"), test::name_record("Alan Turing", "06231912") +
                                     test::name_record("Ada Lovelace", "01011990"));
  t.keys("Escape");
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();

  // walk_request does not fit here: after the name it waits for the birthdate question, while a
  // picked entry leads straight to the day count.
  t.keys("b");
  ASSERT_TRUE(t.wait_for("What is the starting date")) << t.screen();
  t.text("01011990");
  ASSERT_TRUE(t.wait_for("Who is this biorhythm for?")) << t.screen();
  t.text("x");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("NAME DATABASE SELECT PROGRAM")) << t.screen();
  EXPECT_NE(t.screen().find("06-23-1912 Alan Turing"), std::string::npos) << t.screen();
  t.text("2");
  t.keys("Enter");
  ASSERT_TRUE(t.wait_for("want the chart to be?")) << t.screen();
  walk_to_printout(t, "3");
  ASSERT_TRUE(t.wait_for("M A I N  M E N U")) << t.screen();
  t.keys("x");
  ASSERT_TRUE(t.wait_for("DONE")) << t.screen();

  // rfind from position 0 matches only at the very start, so nothing may be printed ahead of this
  // heading.
  const std::string printed = t.file("chart.prn");
  EXPECT_EQ(printed.rfind("\x1b@\r\n\r\n\r\nPAGE # 1 - FOR ADA LOVELACE", 0), 0u) << printed;
  // Her birth date came with her name: the chart starts on her day of birth.
  EXPECT_NE(printed.find("MON  JAN  1  1990 E* P+ I+ "), std::string::npos) << printed;
}

}  // namespace
}  // namespace kv::e2e
