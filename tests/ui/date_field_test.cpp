/*
 * Drives read_date_field with scripted keys and compares the outcome, the date and the cells it
 * leaves on screen. Field sets up a fresh console with the caller's frame text, queues the keys,
 * runs the reader and turns a script that runs dry into End::waiting, so a half-filled field can
 * be examined. A table of key scripts covers typing, refusal, backspace, Esc and Enter; later
 * tests look at hints, colours, untouched cells and the armed F10. Keys have to be queued before
 * the reader starts, as nothing adds more while it waits.
 */
#include "ui/date_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/scripted_host.h"
#include "ui/console.h"

namespace kv {
namespace {

using test::ScriptedHost;
using test::ScriptEnded;
using test::text_at;

constexpr int kRow = 14;
// What the caller frames the field with before it asks.
constexpr const char* kBirthFrame = "to use?   -  -    ";            // from column 29
constexpr const char* kTargetFrame = "for the forecast?      -  -";  // from column 27

// Where each variant's part of row 14 is compared: the birth field's ten
// columns, and the target field's twelve, which today's date fills.
int shown_col(DateFieldVariant v) {
  // The columns follow from the frames: the birth text starts at column 29 and its first hyphen
  // falls on 39, so the digits start at 37; the target text starts at 27 with its first hyphen on
  // 50, so they start at 48.
  return v == DateFieldVariant::birth ? 37 : 48;
}
int shown_width(DateFieldVariant v) {
  return v == DateFieldVariant::birth ? 10 : 12;
}

// Each character is one key; a string of several characters in `keys` is
// one key text (an extended key, or text pasted in one go).
std::vector<std::string> keys_of(const std::string& chars) {
  std::vector<std::string> keys;
  for (char c : chars) keys.emplace_back(1, c);
  return keys;
}

enum class End { entered, aborted, waiting };

// One field on a fresh scripted screen, framed as the caller frames it.
struct Field {
  explicit Field(DateFieldVariant v, int display_mode = 4) : variant(v) {
    console.set_display_mode(DisplayMode(display_mode));
    console.use(both({11, 1}));
    if (v == DateFieldVariant::birth)
      console.at(kRow, 29, kBirthFrame);
    else
      console.at(kRow, 27, kTargetFrame);
  }

  // Runs the field over the keys; `waiting` when it still wants a key after
  // the last one.
  End run(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) host.press(k);
    try {
      // result is assigned only when the reader returns; after ScriptEnded it keeps its default,
      // so its date means nothing for a waiting field.
      result = read_date_field(console, variant);
    } catch (const ScriptEnded&) {
      return End::waiting;
    }
    return result.outcome == DateFieldOutcome::entered ? End::entered : End::aborted;
  }

  std::string shown() const {
    return text_at(console, kRow, shown_col(variant), shown_width(variant));
  }

  DateFieldVariant variant;
  ScriptedHost host;
  Console console{host};
  DateFieldResult result;
};

struct Case {
  const char* name;
  DateFieldVariant variant;
  std::vector<std::string> keys;
  End end;
  CalendarDate date;  // when entered
  const char* shown;  // row 14 afterwards, from shown_col
  // Keys still queued when the run ends, which shows that the reader takes nothing past the key
  // that finishes the field.
  std::size_t keys_left = 0;
  LocalDate today = {6, 7, 1995};
};

const DateFieldVariant B = DateFieldVariant::birth;
const DateFieldVariant T = DateFieldVariant::target;

// Without the extended keys and the multi-character texts, the single digits left are 0 6 0 9 1 9
// 9 5, so the result has to be 06-09-1995. F10 is ignored here because it isn't armed.
const std::vector<std::string> kIgnoredKeys = {"0",      key::extended(75),
                                               "6",      "0609",
                                               key::f10, key::extended(83),
                                               "09",     "1995",
                                               "0",      "9",
                                               "1",      "9",
                                               "9",      "5"};

// In shown, "_" marks the position asked for next. A refused key changes nothing: "132" takes 1,
// refuses 3 since there is no month 13, takes 2 and moves on to the day, giving "12-_ -    ". The
// digits are checked by range, not against the calendar, so 00 and 02-30 pass. "0609\b81995"
// reaches the year, steps back to the day units, replaces 9 by 8 and ends as 06-08-1995.
const Case kCases[] = {
    {"plain birth date", B, keys_of("06091995"), End::entered, {6, 9, 1995}, "06-09-1995"},
    {"only 0 and 1 open the month",
     B,
     keys_of("29Aa\r\x7f 06091995"),
     End::entered,
     {6, 9, 1995},
     "06-09-1995"},
    {"month 13 is refused", B, keys_of("13"), End::waiting, {}, "1_-  -    "},
    {"month 12 after a refused 3", B, keys_of("132"), End::waiting, {}, "12-_ -    "},
    {"month and day 00 pass", B, keys_of("00001701"), End::entered, {0, 0, 1701}, "00-00-1701"},
    {"day 32 is refused", B, keys_of("1232"), End::waiting, {}, "12-3_-    "},
    {"day 31 after a refused 2", B, keys_of("123221"), End::waiting, {}, "12-31-_   "},
    {"day 30 of February passes",
     B,
     keys_of("02302000"),
     End::entered,
     {2, 30, 2000},
     "02-30-2000"},
    {"no year from 0 or 5 to 9", B, keys_of("1231056789"), End::waiting, {}, "12-31-_   "},
    {"year 4999", B, keys_of("12310564999"), End::entered, {12, 31, 4999}, "12-31-4999"},
    {"year 1000", B, keys_of("01011000"), End::entered, {1, 1, 1000}, "01-01-1000"},
    {"backspace at position 1 does nothing",
     B,
     keys_of("\b\b06091995"),
     End::entered,
     {6, 9, 1995},
     "06-09-1995"},
    {"backspace from position 2", B, keys_of("0\b"), End::waiting, {}, "_ -  -    "},
    {"backspace from position 5 asks for the day units again",
     B,
     keys_of("0609\b"),
     End::waiting,
     {},
     "06-0_-    "},
    {"digit typed again after backspace",
     B,
     keys_of("0609\b81995"),
     End::entered,
     {6, 8, 1995},
     "06-08-1995"},
    {"backspace back to the month units",
     B,
     keys_of("0609\b\b\b1221995"),
     End::entered,
     {1, 22, 1995},
     "01-22-1995"},
    {"the eighth digit ends the field",
     B,
     keys_of("061519955"),
     End::entered,
     {6, 15, 1995},
     "06-15-1995",
     1},
    {"extended keys and pasted text are ignored",
     B,
     kIgnoredKeys,
     End::entered,
     {6, 9, 1995},
     "06-09-1995"},
    {"ESC at position 4", B, keys_of("061\x1b"), End::aborted, {}, "06-1_-    "},
    {"Enter is no key of the birth field", B, keys_of("\r"), End::waiting, {}, "_ -  -    "},

    {"Enter takes today's date", T, keys_of("\r"), End::entered, {6, 7, 1995}, " 6  7  1995 "},
    {"today's date of two-digit month and day",
     T,
     keys_of("\r5"),
     End::entered,
     {12, 25, 1995},
     " 12 25 1995 ",
     1,
     {12, 25, 1995}},
    {"plain target date", T, keys_of("12251995"), End::entered, {12, 25, 1995}, "12-25-1995  "},
    {"Enter at position 2 is ignored", T, keys_of("0\r"), End::waiting, {}, "0_-  -      "},
    {"Enter at position 8 is ignored",
     T,
     keys_of("1225199\r5"),
     End::entered,
     {12, 25, 1995},
     "12-25-1995  "},
    {"Enter works again after backspace to position 1",
     T,
     keys_of("0\b\r"),
     End::entered,
     {6, 7, 1995},
     " 6  7  1995 "},
    {"target refuses month 19", T, keys_of("19"), End::waiting, {}, "1_-  -      "},
    {"ESC at position 8", T, keys_of("1225199\x1b"), End::aborted, {}, "12-25-199_  "},
};

TEST(DateField, KeyScripts) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Field f(c.variant);
    f.host.date = c.today;
    EXPECT_EQ(f.run(c.keys), c.end);
    if (c.end == End::entered) {
      EXPECT_EQ(f.result.date, c.date);
    }
    EXPECT_EQ(f.shown(), c.shown);
    EXPECT_EQ(f.host.pending_inputs(), c.keys_left);
    // Refused keys are dropped silently, so no script may ring the bell.
    EXPECT_EQ(f.host.bells, 0);
  }
}

TEST(DateField, EscAtEveryPositionOfEitherVariant) {
  for (DateFieldVariant v : {B, T})
    for (std::size_t p = 0; p < 8; ++p) {
      Field f(v);
      // p digits are accepted first, so Esc arrives at position p + 1; with p = 0 it is the very
      // first key.
      EXPECT_EQ(f.run(keys_of(std::string("06091995").substr(0, p) + key::esc)), End::aborted)
          << "position " << p + 1;
      EXPECT_EQ(f.host.pending_inputs(), 0u);
    }
}

// ASSERT stops at the first year that fails instead of reporting up to 4000 of them. These whole
// numbers are exact in a float, so the comparison needs no tolerance.
TEST(DateField, EveryYearFrom1000To4999CanBeTyped) {
  for (int y = 1000; y <= 4999; ++y) {
    Field f(B);
    ASSERT_EQ(f.run(keys_of("0101" + std::to_string(y))), End::entered) << y;
    ASSERT_EQ(f.result.date.year, float(y));
  }
}

// Rows 17 and 18 as the caller leaves them, so that the hints can be seen
// covering only their own cells.
void fill_hint_rows(Console& c) {
  c.use(both({3, 1}));
  c.at(17, 1, std::string(80, 'x'));
  c.at(18, 1, std::string(80, 'y'));
}

TEST(DateField, TargetHintsFollowThePosition) {
  struct Step {
    const char* keys;
    const char* row17;  // from column 22
    const char* row18;  // from column 22, with the caller's rest
  };
  const std::string rest18(80 - 27, 'y');
  // The Enter hint belongs to position 1 alone, and stepping back there with backspace brings it
  // back. At later positions row 18 is overwritten with six blanks, or the "or" of the first hint
  // would stay behind. "060\b" goes back to position 3, not 1, so it keeps the backspace hint.
  const Step steps[] = {
      {"", "   Press <Enter> for Current Date   ", "    or"},
      {"0", "  Press backspace to correct entry  ", "      "},
      {"0\b", "   Press <Enter> for Current Date   ", "    or"},
      {"06", "  Press backspace to correct entry  ", "      "},
      {"060\b", "  Press backspace to correct entry  ", "      "},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string("keys ") + s.keys);
    Field f(T);
    fill_hint_rows(f.console);
    ASSERT_EQ(f.run(keys_of(s.keys)), End::waiting);
    EXPECT_EQ(text_at(f.console, 17, 1, 21), std::string(21, 'x'));
    EXPECT_EQ(text_at(f.console, 17, 22, 36), s.row17);
    EXPECT_EQ(text_at(f.console, 17, 58, 23), std::string(23, 'x'));
    EXPECT_EQ(text_at(f.console, 18, 1, 21), std::string(21, 'y'));
    EXPECT_EQ(text_at(f.console, 18, 22, 6), s.row18);
    EXPECT_EQ(text_at(f.console, 18, 28, 53), std::string(53, 'y'));
  }
}

TEST(DateField, BirthVariantDrawsNoHints) {
  Field f(B);
  fill_hint_rows(f.console);
  // One digit takes the field through positions 1 and 2, where the target variant would draw both
  // of its hints.
  ASSERT_EQ(f.run(keys_of("0")), End::waiting);
  EXPECT_EQ(test::row(f.console, 17), std::string(80, 'x'));
  EXPECT_EQ(test::row(f.console, 18), std::string(80, 'y'));
}

// Outside its columns of row 14 (and, for the target variant, its hint
// cells) the field leaves the screen as it was.
TEST(DateField, DrawsOnlyOnItsOwnCells) {
  struct Case {
    DateFieldVariant variant;
    const char* keys;
    std::vector<int> columns;  // of row 14
  };
  // Typed digits skip the hyphen columns, 39 and 42 or 50 and 53. Today's date replaces the whole
  // text from 48 to 59, hyphens included, so its case lists all twelve columns.
  const Case cases[] = {
      {B, "0609\b91995", {37, 38, 40, 41, 43, 44, 45, 46}},
      {T, "0609\b91995", {48, 49, 51, 52, 54, 55, 56, 57}},
      {T, "0\b\r", {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59}},
  };
  for (const Case& c : cases) {
    Field f(c.variant);
    // Paints every cell except the frame text on row 14 with a dot in unusual colours, so that
    // even a blank written to a wrong cell shows as a change. The image has to be taken after this
    // and before the field runs.
    for (int r = 1; r <= kRows; ++r)
      for (int col = 1; col <= kCols; ++col)
        if (r != kRow || f.console.cell(r, col).ch == ' ')
          f.console.put_cell(r, col, Cell{'.', 2, 5, false});
    const ScreenImage before = f.console.image();
    ASSERT_EQ(f.run(keys_of(c.keys)), End::entered);
    for (int r = 1; r <= kRows; ++r)
      for (int col = 1; col <= kCols; ++col) {
        const bool field = r == kRow && std::count(c.columns.begin(), c.columns.end(), col);
        const bool hint =
            c.variant == T && col >= 22 && ((r == 17 && col < 58) || (r == 18 && col < 28));
        if (field || hint) continue;
        EXPECT_EQ(f.console.cell(r, col), before.cells[r - 1][col - 1])
            << "row " << r << " col " << col;
      }
  }
}

TEST(DateField, ColoursInColourAndMonochrome) {
  struct Case {
    int mode;
    Pair field;
    Pair hint;
  };
  // Modes 4 and 2 expect the colour pairs, modes 1 and 0 the monochrome ones.
  const Case cases[] = {
      {4, {15, 1}, {14, 0}}, {2, {15, 1}, {14, 0}}, {1, {15, 0}, {7, 0}}, {0, {15, 0}, {7, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    auto expect_colours = [](const Cell& cell, Pair p) {
      EXPECT_EQ(cell.fg, p.fg);
      EXPECT_EQ(cell.bg, p.bg);
      EXPECT_FALSE(cell.blink);
    };
    {
      Field f(T, c.mode);
      ASSERT_EQ(f.run(keys_of("0")), End::waiting);
      expect_colours(f.console.cell(kRow, 48), c.field);  // the digit
      expect_colours(f.console.cell(kRow, 49), c.field);  // the "_"
      for (int col = 22; col < 58; ++col) expect_colours(f.console.cell(17, col), c.hint);
      for (int col = 22; col < 28; ++col) expect_colours(f.console.cell(18, col), c.hint);
    }
    {
      Field f(B, c.mode);
      ASSERT_EQ(f.run(keys_of("0609\b")), End::waiting);
      expect_colours(f.console.cell(kRow, 41), c.field);  // the "_"
      // After four digits the "_" stood at column 43; backspace moved it to 41 and blanked 43, and
      // that blank needs the field's colours too.
      expect_colours(f.console.cell(kRow, 43), c.field);  // the blanking space
    }
    {
      Field f(T, c.mode);
      ASSERT_EQ(f.run(keys_of("\r")), End::entered);
      for (int col = 48; col < 60; ++col) expect_colours(f.console.cell(kRow, col), c.field);
    }
  }
}

// The key that kIgnoredKeys shows being dropped leaves the field as an F10Pressed exception once
// the console has armed it, here in the middle of the date, at position 3.
TEST(DateField, ArmedF10Propagates) {
  Field f(T);
  f.console.arm_f10();
  f.host.type("06");
  f.host.press(key::f10);
  EXPECT_THROW(read_date_field(f.console, T), F10Pressed);
}

}  // namespace
}  // namespace kv
