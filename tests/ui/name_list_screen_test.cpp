/*
 * Draws the name list from a NAMES.DAT in a temporary directory and picks entries by scripted
 * answers. The tests build the file from 128-byte records, let draw_name_list show them and, where
 * a pick is tested, let pick_person read the typed number on row 23. Expected positions come from
 * small layout helpers that know the 34 slots in two halves of 17. Several tests also compare the
 * file afterwards, since neither listing nor picking may change an existing file's bytes.
 */
#include "ui/name_list_screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/name_database.h"
#include "support/name_records.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"

namespace kv {
namespace {

using test::name_record;
using test::ScriptedHost;
using test::TempDir;
using test::text_at;

// n records "Person n" born on the n-th day of a month.
std::string numbered_records(int count) {
  // n also serves as the day, padded to two digits, so a picked date tells which record was read.
  // From 32 on it is no real day: record 34 holds 01341950 and is expected on screen as
  // 01-34-1950.
  std::string bytes;
  for (int n = 1; n <= count; ++n) {
    const std::string day = (n < 10 ? "0" : "") + std::to_string(n);
    bytes += name_record("Person " + std::to_string(n), "01" + day + "1950", '\xB0');
  }
  return bytes;
}

std::string random_bytes(std::size_t size, uint32_t seed) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    // Unsigned arithmetic wraps at 32 bits, so a given seed yields the same bytes on every run.
    // The top byte is used because the low bits of such a generator repeat after short periods.
    seed = seed * 1664525u + 1013904223u;
    bytes += char(seed >> 24);
  }
  return bytes;
}

const std::string kVertical(1, char(186));

// A slot row of the list that shows no entry.
std::string bare_row(int row) {
  // Row 5 holds slots 1 and 18, row 21 slots 17 and 34. The left label is padded to four
  // characters, so the parts add up to 80 columns: 1 + 4 + 36 + 3 + 35 + 1.
  const int left = row - 4;
  const std::string left_label = (left < 10 ? "  " : " ") + std::to_string(left) + ".";
  return kVertical + left_label + std::string(36, ' ') + std::to_string(left + 17) + "." +
         std::string(35, ' ') + kVertical;
}

// Where entry n is drawn: its row and the column of its date.
int entry_row(int n) {
  // Entry 17 is on row 21; entry 18 starts the right half back on row 5, as 18 - 13 = 5.
  return n <= 17 ? 4 + n : n - 13;
}
int date_col(int n) {
  return n <= 17 ? 7 : 46;
}
int name_col(int n) {
  return n <= 17 ? 18 : 57;
}

class NameListTest : public ::testing::Test {
 protected:
  void names_file(const std::string& bytes) { dir.write("NAMES.DAT", bytes); }
  void draw(NameListMode mode = NameListMode::select) { draw_name_list(console, mode); }
  // The list is drawn anew for each pick, so a test can change the file or try another answer in a
  // loop. No key may be left over once the picker returns.
  PickedPerson pick(const std::string& keys) {
    host.type(keys);
    draw();
    PickedPerson p = pick_person(console);
    EXPECT_EQ(host.pending_inputs(), 0u);
    return p;
  }

  TempDir dir;
  ScriptedHost host;
  Console console{host};
};

TEST_F(NameListTest, MissingFileIsCreatedEmptyAndListsBareSlots) {
  draw();
  EXPECT_TRUE(dir.exists("NAMES.DAT"));
  EXPECT_EQ(dir.read("NAMES.DAT"), "");
  EXPECT_EQ(console.row_text(5),
            kVertical + "  1." + std::string(36, ' ') + "18." + std::string(35, ' ') + kVertical);
  EXPECT_EQ(console.row_text(21),
            kVertical + " 17." + std::string(36, ' ') + "34." + std::string(35, ' ') + kVertical);
  for (int r = 5; r <= 21; ++r) EXPECT_EQ(console.row_text(r), bare_row(r)) << r;
}

TEST_F(NameListTest, FiveRecordsListEntriesOneToFiveOnly) {
  names_file(numbered_records(5));
  draw();
  for (int n = 1; n <= 5; ++n) {
    const std::string expected = kVertical + "  " + std::to_string(n) + ". 01-0" +
                                 std::to_string(n) + "-1950 Person " + std::to_string(n);
    EXPECT_EQ(console.row_text(entry_row(n)).substr(0, expected.size()), expected) << n;
    EXPECT_EQ(text_at(console, entry_row(n), 42, 39),
              std::to_string(n + 17) + "." + std::string(35, ' ') + kVertical);
  }
  for (int r = 10; r <= 21; ++r) EXPECT_EQ(console.row_text(r), bare_row(r)) << r;
}

TEST_F(NameListTest, RightHalfAndRecordsBeyond34) {
  names_file(numbered_records(40));
  draw();
  EXPECT_EQ(text_at(console, entry_row(18), 42, 39),
            "18. 01-18-1950 Person 18              " + kVertical);
  EXPECT_EQ(text_at(console, entry_row(34), 42, 39),
            "34. 01-34-1950 Person 34              " + kVertical);
  // Records 35 to 40 have no slot. Entry 35 would fall on row 22 by the same count, so the intact
  // bottom border shows that the list stopped at 34.
  EXPECT_EQ(console.row_text(22), char(200) + std::string(78, char(205)) + char(188));
}

TEST_F(NameListTest, EmptyEntriesShowNoDateHyphensOrName) {
  // Entry 2 deleted; entry 3 holds a name with a blank date; entry 19 is
  // deleted on the right half.
  std::string bytes = numbered_records(20);
  // Entry n starts at byte (n - 1) * 128. Replacing one whole record by another keeps the later
  // ones in place, so entry 19 is still at 18 * 128.
  bytes.replace(128, 128, name_record("", "", '\xB0'));
  bytes.replace(256, 128, name_record("Kept Name", "  ", '\xB0'));
  bytes.replace(18 * 128, 128, name_record("", "", '\xB0'));
  names_file(bytes);
  draw();
  EXPECT_EQ(console.row_text(entry_row(2)), bare_row(entry_row(2)));
  EXPECT_EQ(text_at(console, entry_row(3), 6, 35),
            std::string(12, ' ') + "Kept Name" + std::string(14, ' '));
  EXPECT_EQ(text_at(console, entry_row(19), 45, 35), std::string(35, ' '));
}

TEST_F(NameListTest, ScreenTextsAndColoursInBothModesAndDisplays) {
  struct Case {
    NameListMode mode;
    int display_mode;
    std::string title;
    std::string command_line;
    Cell title_cell, frame_cell, entry_cell, command_cell, hot_cell;
  };
  const std::string maintenance_title =
      "                       NAME DATABASE MAINTENANCE PROGRAM                        ";
  const std::string select_title =
      "                         NAME DATABASE SELECT PROGRAM                           ";
  const std::string maintenance_line =
      "  (ESC)ape = Main Menu   (A)dd an Entry   (D)elete an Entry   (E)dit an Entry   ";
  const std::string select_line =
      " Select a name by typing in the corresponding number and pressing <Enter>       ";
  auto cell = [](char ch, int fg, int bg) { return Cell{uint8_t(ch), uint8_t(fg), uint8_t(bg)}; };
  // The four cases are drawn one after another on one console, so each also has to cover what the
  // one before left behind.
  const Case cases[] = {
      {NameListMode::maintenance, 4, maintenance_title, maintenance_line, cell(' ', 1, 3),
       cell(char(201), 14, 1), cell('0', 15, 1), cell(' ', 0, 3), cell('E', 15, 3)},
      {NameListMode::maintenance, 0, maintenance_title, maintenance_line, cell(' ', 0, 7),
       cell(char(201), 7, 0), cell('0', 15, 0), cell(' ', 7, 0), cell('E', 15, 0)},
      {NameListMode::select, 2, select_title, select_line, cell(' ', 1, 3), cell(char(201), 14, 1),
       cell('0', 15, 1), cell(' ', 0, 3), cell('n', 0, 3)},
      {NameListMode::select, 1, select_title, select_line, cell(' ', 0, 7), cell(char(201), 7, 0),
       cell('0', 15, 0), cell(' ', 7, 0), cell('n', 7, 0)},
  };
  names_file(numbered_records(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display_mode);
    console.set_display_mode(DisplayMode(c.display_mode));
    draw(c.mode);
    EXPECT_EQ(console.row_text(1),
              std::string(26, ' ') + " Kestravia v.4.5 " + std::string(37, ' '));
    EXPECT_EQ(console.row_text(3), c.title);
    EXPECT_EQ(console.row_text(4), char(201) + std::string(78, char(205)) + char(187));
    EXPECT_EQ(console.row_text(23), c.command_line);
    EXPECT_EQ(console.cell(3, 1), c.title_cell);
    EXPECT_EQ(console.cell(4, 1), c.frame_cell);
    EXPECT_EQ(console.cell(1, 27).fg, c.frame_cell.fg);
    EXPECT_EQ(console.cell(1, 27).bg, c.frame_cell.bg);
    EXPECT_EQ(console.cell(5, 2).fg, c.frame_cell.fg);   // slot label
    EXPECT_EQ(console.cell(5, 7), c.entry_cell);         // first digit of the date
    EXPECT_EQ(console.cell(5, 18).fg, c.entry_cell.fg);  // name
    EXPECT_EQ(console.cell(23, 1), c.command_cell);
    // Column 64 is the E of (E)dit in maintenance mode, a bright hot letter; in select mode it is
    // the n of "pressing", which keeps the strip's plain colours.
    EXPECT_EQ(console.cell(23, 64), c.hot_cell);
    const Cell blank_background = console.cell(2, 1);
    EXPECT_EQ(blank_background.bg, 0);
    EXPECT_EQ(blank_background.fg, c.display_mode > 1 ? 1 : 7);
  }
}

TEST_F(NameListTest, MaintenanceHotLettersAreBrightOnTheStripColour) {
  draw(NameListMode::maintenance);
  for (int col = 1; col <= 80; ++col) {
    const bool hot = (col >= 4 && col <= 6) || col == 27 || col == 44 || col == 64;
    EXPECT_EQ(console.cell(23, col).fg, hot ? 15 : 0) << col;
    EXPECT_EQ(console.cell(23, col).bg, 3) << col;
  }
}

TEST_F(NameListTest, RandomBytesListAsTheyAreAndPick) {
  // 36 full records and 77 stray bytes: more than the 34 slots, and an end that cuts a record
  // short.
  const std::string bytes = random_bytes(36 * 128 + 77, 12345);
  names_file(bytes);
  host.type("3\r");
  draw();
  const NameRecord third = parse_name_record(bytes.substr(256, 128));
  const PickedPerson p = pick_person(console);
  EXPECT_EQ(p.name, picked_name(third));
  EXPECT_EQ(p.birth_date, birth_date_of(third));
  for (int n = 1; n <= 34; ++n) {
    const NameRecord r = parse_name_record(bytes.substr(std::size_t(n - 1) * 128, 128));
    EXPECT_EQ(text_at(console, entry_row(n), name_col(n), 23), r.name) << n;
    if (!r.empty()) {
      EXPECT_EQ(text_at(console, entry_row(n), date_col(n), 10), birth_date_display(r)) << n;
    }
  }
  EXPECT_EQ(dir.read("NAMES.DAT"), bytes);
}

TEST_F(NameListTest, RecordCutShortByTheFileEndIsListed) {
  names_file(numbered_records(5) + "Half");
  draw();
  // The 124 bytes the file lacks are expected as zero bytes. They are not blanks, so the record
  // doesn't count as empty: its date is drawn with hyphens between NULs, and the name is Half
  // followed by 19 of them.
  const std::string zeros(4, '\0');
  EXPECT_EQ(text_at(console, entry_row(6), 7, 34), zeros.substr(2) + "-" + zeros.substr(2) + "-" +
                                                       zeros + " Half" + std::string(19, '\0'));
  EXPECT_EQ(console.row_text(entry_row(7)), bare_row(entry_row(7)));
}

TEST_F(NameListTest, PicksTheEntryNamedByTheRoundedNumber) {
  struct Case {
    std::string answer;
    int entry;
  };
  // A half goes to the even neighbour: 2.5 picks 2 but 3.5 picks 4. Leading blanks and a plus sign
  // are accepted, and letters after the number are ignored, so 12abc is 12.
  const Case cases[] = {{"2.5", 2},    {"3.5", 4}, {"1.4", 1}, {"  7", 7},
                        {"12abc", 12}, {"34", 34}, {"+5", 5}};
  names_file(numbered_records(34));
  for (const Case& c : cases) {
    const PickedPerson p = pick(c.answer + "\r");
    EXPECT_EQ(p.name, "Person " + std::to_string(c.entry)) << c.answer;
    EXPECT_EQ(p.birth_date, (CalendarDate{1, int16_t(c.entry), 1950})) << c.answer;
  }
}

TEST_F(NameListTest, PickedNameAndDateFromTheFields) {
  struct Case {
    std::string name_field;
    std::string date_field;
    PickedPerson picked;
  };
  // A name ends at the first pair of blanks, so "Mary Ann  Smith" is picked as Mary Ann, while one
  // that fills all 23 characters comes back whole. A blank date gives 0, 0, 0.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVW", "07041776", {"ABCDEFGHIJKLMNOPQRSTUVW", {7, 4, 1776}}},
      {"Mary Ann  Smith", "12251990", {"Mary Ann", {12, 25, 1990}}},
      {"Bo", "", {"Bo", {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    names_file(name_record("First", "01011901", '\xB0') +
               name_record(c.name_field, c.date_field, '\xB0'));
    const PickedPerson p = pick("2\r");
    EXPECT_EQ(p.name, c.picked.name);
    EXPECT_EQ(p.birth_date, c.picked.birth_date) << c.name_field;
  }
  // Shown at the answer place, in the strip's colours.
  EXPECT_EQ(text_at(console, 23, 75, 6), "2     ");
  EXPECT_EQ(console.cell(23, 75), (Cell{'2', 0, 3, false}));
}

TEST_F(NameListTest, AnswersOutsideTheSlotsAreAskedAgainInPlace) {
  // Record 35 exists, but the picker never reads past slot 34.
  std::string bytes = numbered_records(35);
  names_file(bytes);
  const std::string esc = "\x1b";
  // Rounding comes before the range check: 34.6 becomes 35 and -0.4 becomes 0, both outside 1 to
  // 34. Esc drops what was typed: after "12" and Esc, the 9 picks entry 9, not 129. The 170 digits
  // exceed the 6 columns left on row 23 plus two whole rows, 166 cells, so an echo that ran on
  // would spill below the strip or scroll the list.
  const std::string bad_answers[] = {"0\r", "35\r",      "-1\r",   "abc\r",
                                     "\r",  "34.6\r",    "  \r",   "12" + esc,
                                     esc,   "1234567\r", "-0.4\r", std::string(170, '8') + "\r"};
  for (const std::string& bad : bad_answers) {
    const PickedPerson p = pick(bad + "9\r");
    EXPECT_EQ(p.name, "Person 9") << bad;
    // Whatever was typed before is gone; the answer stays on row 23 and the
    // list where it was.
    EXPECT_EQ(text_at(console, 23, 75, 6), "9     ") << bad;
    EXPECT_EQ(console.row_text(24), std::string(80, ' ')) << bad;
    EXPECT_EQ(text_at(console, 1, 27, 17), " Kestravia v.4.5 ") << bad;
    EXPECT_EQ(text_at(console, 5, 1, 5), "\xBA  1.") << bad;
  }
  EXPECT_EQ(dir.read("NAMES.DAT"), bytes);
}

TEST_F(NameListTest, EntryBeyondTheFileEndIsAnEmptyPerson) {
  const std::string bytes = numbered_records(3);
  names_file(bytes);
  // Slot 10 is a valid answer though the file ends after record 3, so it is not asked again, and
  // reading there must not extend the file.
  const PickedPerson p = pick("10\r");
  EXPECT_EQ(p.name, "");
  EXPECT_EQ(p.birth_date, (CalendarDate{0, 0, 0}));
  EXPECT_EQ(dir.read("NAMES.DAT"), bytes);
}

TEST_F(NameListTest, PickerKeepsAskingUntilAnAnswerComes) {
  names_file(numbered_records(3));
  // All three answers are refused, two empty and one 0, so the picker asks a fourth time and finds
  // the script empty. The cursor is then back at the start of the answer place.
  host.type("\r\r0\r");
  draw();
  EXPECT_THROW(pick_person(console), test::ScriptEnded);
  EXPECT_EQ(console.row(), 23);
  EXPECT_EQ(console.col(), 75);
}

}  // namespace
}  // namespace kv
