/*
 * Sends one line through the print channel and compares the bytes that reach the host: control()
 * passes its bytes on, while text() turns codes below 32 and 127 into spaces, each still counting
 * as one column.
 */
#include "ui/print_channel.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace kv {
namespace {

TEST(PrinterText, ControlBytesPrintAsSpacesAndCommandsStay) {
  struct Case {
    std::string text;
    std::string printed;
  };
  // The NUL case gives its length because a plain literal would end at the zero byte.
  const Case cases[] = {
      {"ANN", "ANN"},      {std::string("A\0B", 3), "A B"},
      {"A\x1b@B", "A @B"}, {"A\aB\rC\nD\fE", "A B C D E"},
      {"\x1f\x7f", "  "},  {"\x80\xb0\xdb\xff", "\x80\xb0\xdb\xff"},  // code page 437 graphics
  };
  for (const Case& c : cases) {
    test::ScriptedHost host;
    PrintChannel printer(host);
    printer.control("\x1b!\x04");
    printer.text(c.text);
    EXPECT_EQ(printer.column(), 1 + int(c.text.size()));
    printer.line_end();
    printer.form_feed();
    printer.finish();
    EXPECT_EQ(host.printed[1], "\x1b!\x04" + c.printed + "\r\n\f");
  }
}

}  // namespace
}  // namespace kv
