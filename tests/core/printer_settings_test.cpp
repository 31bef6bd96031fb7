#include "core/printer_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "support/temp_dir.h"

namespace kv {
namespace {

using test::TempDir;

std::string record_of(char first, char fill) {
  std::string r(128, fill);
  r[0] = first;
  return r;
}

TEST(PrinterSettings, ReadsByteOneOfRecordOne) {
  struct Case {
    const char* name;
    std::optional<std::string> file;  // nullopt: no file
    char expected;
  };
  const Case cases[] = {
      {"missing", std::nullopt, '\0'},
      {"empty", "", '\0'},
      {"one byte", "3", '3'},
      {"whole record", record_of('5', 'z'), '5'},
      {"second record ignored", record_of('\0', ' ') + "7", '\0'},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.file) dir.write(kPortFile, *c.file);
    EXPECT_EQ(read_setting(kPortFile), c.expected) << c.name;
    EXPECT_TRUE(dir.exists(kPortFile)) << c.name << ": opening creates the file";
  }
}

TEST(PrinterSettings, UnreadableFileCountsAsUnrecognised) {
  TempDir dir;
  ASSERT_EQ(::mkdir(kStyleFile, 0755), 0);
  EXPECT_EQ(read_setting(kStyleFile), '\0');
}

TEST(PrinterSettings, WriteKeepsTheRestOfTheRecord) {
  TempDir dir;
  std::string before = record_of('4', 'q');
  before[127] = 'E';
  before += "second record";
  dir.write(kStyleFile, before);
  write_setting(kStyleFile, '9');
  std::string expected = before;
  expected[0] = '9';
  EXPECT_EQ(dir.read(kStyleFile), expected);
}

TEST(PrinterSettings, WriteCreatesAWholeRecord) {
  TempDir dir;
  write_setting(kPortFile, '2');
  EXPECT_EQ(dir.read(kPortFile), record_of('2', '\0'));
  EXPECT_EQ(selected_port(), 2);
}

TEST(PrinterSettings, SelectedPort) {
  struct Case {
    std::optional<std::string> file;
    int port;
  };
  const Case cases[] = {
      {std::nullopt, 1}, {"", 1}, {"1", 1}, {"2", 2}, {"3", 3}, {"8", 1}, {"4", 1}, {"x", 1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.file) dir.write(kPortFile, *c.file);
    EXPECT_EQ(selected_port(), c.port) << (c.file ? *c.file : "(missing)");
  }
}

}  // namespace
}  // namespace kv
