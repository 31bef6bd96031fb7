// The critical days as iCalendar files, read by calendar software:
// python3-icalendar parses every range, and libical's restriction check
// passes it, where they are installed.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/name_records.h"
#include "support/report_run.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::name_record;

std::string checker() {
  const std::string here = __FILE__;
  return here.substr(0, here.rfind('/')) + "/check_calendar.py";
}

struct Check {
  int status;
  std::string said;
};

// The system's Python, where Debian's python3-icalendar is (a python3
// earlier in PATH may be another).
std::string python() {
  return ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
}

Check check_calendars(const std::vector<std::string>& files) {
  std::string command = python() + " '" + checker() + "'";
  for (const std::string& f : files) command += " '" + f + "'";
  command += " 2>&1";
  Check c{-1, ""};
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return c;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) c.said.append(buf, n);
  const int status = ::pclose(p);
  c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

TEST(CalendarFiles, EveryRangeReadsInCalendarSoftware) {
  test::TempDir dir;
  // A name with control bytes in the name database, and one with the
  // characters TEXT escapes.
  dir.write("NAMES.DAT", name_record("Esc\x1b[31m\x07", "06071995"));
  struct Range {
    std::vector<std::string> person;
    const char* from;
    const char* days;
  };
  const Range ranges[] = {
      {{"--entry", "1"}, "1995-06-08", "3"},  // no mark at all
      {{"--entry", "1"}, "1995-06-07", "1"},
      {{"--name", "Zoë, \"Q\"; x\\y", "--born", "1995-06-07"}, "1995-06-07", "30"},
      {{"--name", std::string(23, 'W'), "--born", "1701-01-01"}, "1701-01-01", "365"},
      {{"--name", "Ada", "--born", "1995-06-07"}, "3911-03-18", "32767"},
  };
  std::vector<std::string> files;
  for (const Range& r : ranges) {
    const std::string file = "range-" + std::to_string(files.size()) + ".ics";
    std::vector<std::string> args = {"critical-days"};
    args.insert(args.end(), r.person.begin(), r.person.end());
    args.insert(args.end(),
                {"--from", r.from, "--days", r.days, "--format", "ics", "--output", file});
    const test::ReportRun run = test::run_report(args);
    ASSERT_EQ(run.status, 0) << file << ": " << run.err;
    const std::string ics = dir.read(file);
    for (char c : ics)
      EXPECT_TRUE(c == '\r' || c == '\n' || static_cast<unsigned char>(c) >= 0x20) << file;
    files.push_back(dir.path() + "/" + file);
  }
  EXPECT_NE(dir.read("range-0.ics").find("BEGIN:VFREEBUSY"), std::string::npos);
  EXPECT_NE(dir.read("range-1.ics").find("SUMMARY:Esc [31m : E* ASCENDING"), std::string::npos)
      << dir.read("range-1.ics");
  const Check c = check_calendars(files);
  if (c.status == 77) GTEST_SKIP() << c.said;
  EXPECT_EQ(c.status, 0) << c.said;
  EXPECT_EQ(c.said.find("libical is not installed"), std::string::npos)
      << "(libical's check left out) " << c.said;
}

}  // namespace
}  // namespace kv
