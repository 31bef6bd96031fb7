/*
 * Checks how the stored style and port settings become the opening bytes of a print job, the port
 * it goes to and the single-sheet flag that prepare_printer returns. A case writes the settings,
 * prepares the channel and finishes the job, after which the host's record for each port can be
 * compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "core/printer_settings.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/print_channel.h"
#include "ui/printer_ready.h"

namespace kv {
namespace {

using test::ScriptedHost;
using test::TempDir;

// PrintChannel bytes given as decimal codes.
std::string bytes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += char(c);
  return s;
}

class PreparePrinter : public ::testing::Test {
 protected:
  TempDir dir;
  ScriptedHost host;
  PrintChannel printer{host};
};

TEST_F(PreparePrinter, SendsTheStyleToThePortSetting) {
  struct Case {
    std::optional<std::string> style;
    std::optional<std::string> port;
    std::string bytes;
    bool single_sheet;
    int device;
  };
  // Style 4 sends the same bytes as the default and differs only in the returned flag, while 9
  // sends nothing. A missing or empty port, or one such as 8, falls back to 1.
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
    // Files left by the previous case would otherwise supply a setting that this case wants
    // missing.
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

// The same channel must move from port 1 to port 2 between the jobs.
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
