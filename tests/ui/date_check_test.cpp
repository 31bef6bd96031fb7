/*
 * Checks both answers of check_date on a scripted host with a fake clock. A refused date has to
 * write two message lines, beep once and pause; an accepted one has to leave the screen, bell and
 * clock alone and report its weekday.
 */
#include "ui/date_check.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"
#include "ui/console.h"

namespace kv {
namespace {

TEST(CheckDateRejection, ShowsTheMessageBeepsAndPauses) {
  for (int mode : {4, 0}) {
    test::ScriptedHost h;
    Console c{h};
    c.set_display_mode(DisplayMode(mode));
    const DateCheck check = check_date(c, {2, 30, 1995});
    EXPECT_FALSE(check.accepted);
    EXPECT_EQ(test::text_at(c, 17, 23, 34), " PROGRAM CANNOT ACCEPT GIVEN DATE.");
    EXPECT_EQ(test::text_at(c, 19, 23, 34), "        PLEASE RE-ENTER...        ");
    for (int r : {17, 19})
      for (int col = 23; col < 23 + 34; ++col) {
        EXPECT_EQ(c.cell(r, col).fg, 15) << "mode " << mode << " row " << r << " col " << col;
        EXPECT_EQ(c.cell(r, col).bg, 0) << "mode " << mode << " row " << r << " col " << col;
      }
    EXPECT_EQ(test::row(c, 18), "");
    EXPECT_EQ(h.bells, 1);
    // The fake clock starts at 0 and moves only while the program waits, so now is the pause's
    // whole length: 0.2 to 1 second.
    EXPECT_GE(h.now, 200'000);
    EXPECT_LE(h.now, 1'000'000);
    // The pause shows the message before it waits.
    EXPECT_EQ(h.shown, c.image());
  }
}

TEST(CheckDateAcceptance, DrawsNothing) {
  test::ScriptedHost host;
  Console console{host};
  const ScreenImage before = console.image();
  const DateCheck check = check_date(console, {6, 9, 1995});
  EXPECT_TRUE(check.accepted);
  EXPECT_EQ(check.weekday, 5);  // a Friday
  EXPECT_EQ(console.image(), before);
  EXPECT_EQ(host.bells, 0);
  EXPECT_EQ(host.now, 0);
}

}  // namespace
}  // namespace kv
