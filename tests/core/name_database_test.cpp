/*
 * Pins down the 128-byte NAMES.DAT record: 23 bytes of name, 10 of birth date and a 95-byte tail.
 * The first tests parse and format records in memory, the next ones derive the shown date, the
 * date value and the picked name from raw fields, and the last goes through a file in a temporary
 * directory.
 */
#include "core/name_database.h"

#include <gtest/gtest.h>

#include <string>

#include "support/name_records.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using test::TempDir;

// The kept tail shows: 95 bytes of z.
std::string record_bytes(const std::string& name, const std::string& date, char rest = 'z') {
  return test::name_record(name, date, rest);
}

TEST(NameRecordFormat, ParseSplitsFieldsAndFormatGivesTheBytesBack) {
  std::string bytes;
  // The values wrap modulo 256, and as 7 is odd all 128 bytes differ, so a shifted or swapped
  // field would show.
  for (int i = 0; i < 128; ++i) bytes += char(255 - i * 7);
  const NameRecord r = parse_name_record(bytes);
  EXPECT_EQ(r.name, bytes.substr(0, 23));
  EXPECT_EQ(r.birth_date, bytes.substr(23, 10));
  EXPECT_EQ(r.rest, bytes.substr(33));
  EXPECT_EQ(format_name_record(r), bytes);
}

TEST(NameRecordFormat, NewRecordIsCutAndPaddedWithSpaces) {
  const NameRecord r{"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "07041776", ""};
  EXPECT_EQ(format_name_record(r),
            "ABCDEFGHIJKLMNOPQRSTUVW" + std::string("07041776  ") + std::string(95, ' '));
}

TEST(NameRecordFormat, ShortBytesReadAsZeroPadded) {
  const NameRecord r = parse_name_record("Ann");
  EXPECT_EQ(r.name, std::string("Ann") + std::string(20, '\0'));
  EXPECT_EQ(r.birth_date, std::string(10, '\0'));
  EXPECT_EQ(r.rest.size(), 95u);
}

TEST(NameRecordFormat, EmptyWhenTheDateBeginsWithTwoSpaces) {
  EXPECT_TRUE(parse_name_record(record_bytes("", "")).empty());
  // The first two date bytes decide; the name is not consulted, so "Ann" does not keep the record
  // in use.
  EXPECT_TRUE(parse_name_record(record_bytes("Ann", "  041776")).empty());
  EXPECT_FALSE(parse_name_record(record_bytes("", " 7041776")).empty());
  // Zero bytes are not spaces, so a zero-filled record counts as in use.
  EXPECT_FALSE(parse_name_record(std::string(128, '\0')).empty());
}

TEST(NameRecordBirthDate, DisplayAndValue) {
  struct Case {
    std::string field;
    std::string shown;
    CalendarDate date;
  };
  // The display puts hyphens after the second and fourth bytes and drops the last two. The value
  // reads the same 2, 2 and 4 byte pieces, skipping spaces and stopping at another non-digit: "3 4
  // " gives 34, "4-17" gives 4 and "cd34" gives 0.
  const Case cases[] = {
      {"07041776  ", "07-04-1776", {7, 4, 1776}},
      {"12311999  ", "12-31-1999", {12, 31, 1999}},
      {"          ", "  -  -    ", {0, 0, 0}},
      {" 7 41776  ", " 7- 4-1776", {7, 4, 1776}},  // spaces are skipped
      {"1 2 3 4 5 ", "1 -2 -3 4 ", {1, 2, 34}},
      {"07-04-1776", "07--0-4-17", {7, 0, 4}},  // typed with hyphens: shows and reads wrongly
      {"ab12cd34ef", "ab-12-cd34", {0, 12, 0}},
      {"99999999xx", "99-99-9999", {99, 99, 9999}},
      {std::string(10, '\0'),
       std::string(2, '\0') + "-" + std::string(2, '\0') + "-" + std::string(4, '\0'),
       {0, 0, 0}},
      {"\xB2\xFF"
       "3\xF0"
       "1"
       "\xF9"
       "99",
       "\xB2\xFF-3\xF0-1\xF9"
       "99",
       {0, 3, 1}},
  };
  for (const Case& c : cases) {
    const NameRecord r = parse_name_record(record_bytes("X", c.field));
    EXPECT_EQ(birth_date_display(r), c.shown) << c.field;
    EXPECT_EQ(birth_date_of(r), c.date) << c.field;
  }
}

TEST(NameRecordPickedName, CutAtDoubleSpaceElseTrimmed) {
  struct Case {
    std::string field;  // the 23 bytes of the name field
    std::string picked;
  };
  // The cut comes at the first double space, even at the very start, so "  Ann" picks nothing. A
  // single trailing space is trimmed, and zero bytes after "Bo" do not reach the result.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVW", "ABCDEFGHIJKLMNOPQRSTUVW"},
      {"John Q. Public         ", "John Q. Public"},
      {"SMITH  JOHN            ", "SMITH"},
      {"Ann Lee              Bo", "Ann Lee"},
      {"A B C D E F G H I J K L", "A B C D E F G H I J K L"},
      {"ABCDEFGHIJKLMNOPQRSTUV ", "ABCDEFGHIJKLMNOPQRSTUV"},
      {"  Ann                  ", ""},
      {"                       ", ""},
      {std::string(23, '\0'), ""},
      {"Bo" + std::string(21, '\0'), "Bo"},
      {"\xFF\x01\x80 \x90" + std::string(18, '\xDB'),
       "\xFF\x01\x80 \x90" + std::string(18, '\xDB')},
  };
  for (const Case& c : cases) {
    NameRecord r{c.field, "07041776  ", std::string(95, ' ')};
    EXPECT_EQ(picked_name(r), c.picked) << c.field;
  }
}

TEST(NameRecordFile, WriteKeepsOtherRecordsAndReadSeesIt) {
  TempDir dir;
  dir.write("NAMES.DAT",
            record_bytes("One", "01011990", 'a') + record_bytes("Two", "02021990", 'b'));
  NameRecord r = read_name_record(2);
  // Just the name changes; the date and the tail of 'b' bytes must survive the round trip through
  // the file.
  r.name = "Second";
  write_name_record(2, r);
  // Record n starts at byte (n - 1) * 128, so record 4 starts at 384 and leaves a gap at 256 in
  // the two-record file. The gap must be filled with spaces, since zeros would read as an entry in
  // use.
  write_name_record(4, NameRecord{"Four", "04041990", ""});
  const std::string bytes = dir.read("NAMES.DAT");
  ASSERT_EQ(bytes.size(), 4u * 128);
  EXPECT_EQ(bytes.substr(0, 128), record_bytes("One", "01011990", 'a'));
  EXPECT_EQ(bytes.substr(128, 128), record_bytes("Second", "02021990", 'b'));
  EXPECT_EQ(bytes.substr(256, 128), std::string(128, ' '));  // skipped: an empty entry
  EXPECT_EQ(bytes.substr(384, 128), record_bytes("Four", "04041990", ' '));

  bool past_end = false;
  EXPECT_EQ(picked_name(read_name_record(4, &past_end)), "Four");
  EXPECT_FALSE(past_end);
  // The file holds four records, so reading the fifth reports through the flag and does not throw.
  read_name_record(5, &past_end);
  EXPECT_TRUE(past_end);
}

}  // namespace
}  // namespace kv
