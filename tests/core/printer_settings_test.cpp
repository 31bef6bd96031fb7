/*
 * Checks the one-character printer settings, each kept in the first byte of a 128-byte record in
 * its own file, and the port number derived from one of them. A missing or empty file counts as no
 * setting, but a path that exists and cannot be used raises an error. Each test works in its own
 * temporary directory, since the settings files are opened by bare name.
 */
#include "core/printer_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "core/record_file.h"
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
  // A zero byte stands for no setting. In the last row the 7 lies in the second record and must
  // not be picked up.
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

// Unlike a missing file, one that is there but cannot be used is a fault
// that names the file, for the reader as for the writer and the port.
TEST(PrinterSettings, AFileThatCannotBeOpenedIsAFault) {
  struct Case {
    const char* name;
    int (*make)(const char* file);
    const char* message;
  };
  // Opening a fifo in the ordinary way can block until another process opens its other end, so it
  // has to be refused rather than waited on.
  const Case cases[] = {
      {"directory", [](const char* f) { return ::mkdir(f, 0755); },
       "cannot be opened: it is a directory"},
      {"fifo", [](const char* f) { return ::mkfifo(f, 0644); },
       "cannot be opened: it is not a regular file"},
      {"dangling link", [](const char* f) { return ::symlink("no/such/place", f); },
       "cannot be opened: its link or folder is missing"},
  };
  const std::function<void()> uses[] = {
      [] { read_setting(kPortFile); },
      [] { write_setting(kPortFile, '2'); },
      [] { selected_port(); },
  };
  for (const Case& c : cases) {
    TempDir dir;
    ASSERT_EQ(c.make(kPortFile), 0) << c.name;
    for (const auto& use : uses) {
      try {
        use();
        // This records the failure without throwing, so the remaining uses are still tried.
        ADD_FAILURE() << c.name << ": no fault";
      } catch (const DataFileError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("PRNTPORT.DAT ") + c.message) << c.name;
      }
    }
  }
}

TEST(PrinterSettings, WriteKeepsTheRestOfTheRecord) {
  TempDir dir;
  std::string before = record_of('4', 'q');
  // The marker in the last byte of the record, with the text after it, shows that neither the end
  // of the record nor what follows is touched.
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
  // The new record is filled with zero bytes, not with spaces as in the name database.
  EXPECT_EQ(dir.read(kPortFile), record_of('2', '\0'));
  EXPECT_EQ(selected_port(), 2);
}

TEST(PrinterSettings, SelectedPort) {
  struct Case {
    std::optional<std::string> file;
    int port;
  };
  // Only the characters 1, 2 and 3 select a port; anything else, including a missing file, falls
  // back to port 1.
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
