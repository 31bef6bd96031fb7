#include "platform/cp437_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kv {
namespace {

// One decoder reads UTF-8 into code page 437: strictly for what is stored
// (a name refused whole), leniently for what is only shown (a print command's
// error line, where a bad sequence becomes '?').
TEST(Cp437FromUtf8, StrictAndLenientReadings) {
  struct Case {
    const char* utf8;
    std::optional<std::string> strict;
    std::string lenient;
  };
  const Case cases[] = {
      {"Ann Lee", "Ann Lee", "Ann Lee"},
      {"Zo\xc3\xab M\xc3\xbcller", "Zo\x89 M\x81ller", "Zo\x89 M\x81ller"},
      {"\xe2\x95\x90", "\xcd", "\xcd"},         // a double line
      {"a\xe2\x82\xacz", std::nullopt, "a?z"},  // the euro sign: none in 437
      {"a\xff"
       "z",
       std::nullopt, "a?z"},                    // not UTF-8
      {"a\xc3", std::nullopt, "a?"},            // cut short
      {"a\xc0\x80z", std::nullopt, "a??z"},     // C0 begins no sequence; nor does 80
      {"a\xed\xa0\x80z", std::nullopt, "a?z"},  // a surrogate
      {"\xe2\x98\xba!", "\x01!", "?!"},         // a PC symbol of a control code
      {"tab\there", "tab\there", "tab\there"},  // one-byte controls stay
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp437_from_utf8(c.utf8), c.strict) << c.utf8;
    EXPECT_EQ(cp437_from_utf8(c.utf8, Utf8Reading::lenient), c.lenient) << c.utf8;
  }
}

TEST(Cp437FromUtf8, ReadsBackWhatUtf8FromCp437Wrote) {
  std::string every;
  for (int ch = 0x20; ch < 0xFF; ++ch)  // 255 is a blank and goes out as a space
    if (ch != 0x7F) every += char(ch);
  EXPECT_EQ(cp437_from_utf8(utf8_from_cp437(every)), every);
}

}  // namespace
}  // namespace kv
