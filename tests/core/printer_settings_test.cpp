#include "core/printer_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "core/printer.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::ScriptedHost;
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

// Printer bytes given as decimal codes.
std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += char(c);
  return s;
}

class PreparePrinter : public ::testing::Test {
 protected:
  TempDir dir;
  ScriptedHost host;
  Printer printer{host};
};

TEST_F(PreparePrinter, SendsTheStyleToThePortSetting) {
  struct Case {
    std::optional<std::string> style;
    std::optional<std::string> port;
    std::string bytes;
    bool single_sheet;
    int device;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, bytes({27, 64}), false, 1},
      {"4", "1", bytes({27, 64}), true, 1},
      {"5", "2", bytes({27, 69}), false, 2},
      {"6", "3", bytes({27, 33, 4}), false, 3},
      {"7", "8", bytes({27, 33, 20}), false, 1},
      {"9", "3", bytes({}), false, 3},
      {"9", std::nullopt, bytes({}), false, 1},
      {"x", "2", bytes({27, 64}), false, 2},
      {"", "", bytes({27, 64}), false, 1},
  };
  for (const Case& c : cases) {
    const std::string label =
        "style " + c.style.value_or("(missing)") + ", port " + c.port.value_or("(missing)");
    std::remove(kStyleFile);
    std::remove(kPortFile);
    if (c.style) dir.write(kStyleFile, *c.style);
    if (c.port) dir.write(kPortFile, *c.port);
    host.printed.clear();
    printer.set_port(c.device == 1 ? 2 : 1);  // bound elsewhere before
    printer.reset();

    EXPECT_EQ(prepare_printer(printer), c.single_sheet) << label;
    EXPECT_EQ(printer.port(), c.device) << label;
    EXPECT_EQ(printer.column(), 1) << label << ": control bytes do not move the column";
    printer.text("NAME");
    printer.finish();
    EXPECT_EQ(host.printed[c.device], c.bytes + "NAME") << label;
    EXPECT_EQ(host.printed.size(), 1u) << label << ": nothing goes to another port";
  }
}

TEST_F(PreparePrinter, ReadsTheSettingsAnewForEveryJob) {
  dir.write(kStyleFile, "4");
  EXPECT_TRUE(prepare_printer(printer));
  printer.finish();
  write_setting(kStyleFile, '5');
  write_setting(kPortFile, '2');
  EXPECT_FALSE(prepare_printer(printer));
  printer.finish();
  EXPECT_EQ(host.printed[1], bytes({27, 64}));
  EXPECT_EQ(host.printed[2], bytes({27, 69}));
}

}  // namespace
}  // namespace kv
