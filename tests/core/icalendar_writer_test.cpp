/*
 * Compares calendar text with exact bytes, from escaping and folding single lines up to a whole
 * calendar and a lone free/busy block. Content lines end in CRLF, and dates given as month, day,
 * year come out as YYYYMMDD.
 */
#include "core/icalendar_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace kv {
namespace {

TEST(ICalendarWriter, TextIsEscapedAndLinesFoldAt75OctetsBetweenCharacters) {
  // A bare LF and a CRLF pair both become one escaped line break.
  EXPECT_EQ(icalendar_text("a,b;c\\d\ne\r\nf"), "a\\,b\\;c\\\\d\\ne\\nf");
  // Other control characters, which TEXT cannot hold, become spaces; a tab stays.
  EXPECT_EQ(icalendar_text("Esc\033[31m\x7f\tx"), "Esc [31m \tx");
  EXPECT_EQ(icalendar_line(std::string(75, 'x')), std::string(75, 'x') + "\r\n");
  EXPECT_EQ(icalendar_line(std::string(76, 'x')),
            std::string(75, 'x') + "\r\n " + std::string(1, 'x') + "\r\n");
  // A continuation holds 74 octets after its space.
  EXPECT_EQ(icalendar_line(std::string(75 + 74 + 1, 'x')),
            std::string(75, 'x') + "\r\n " + std::string(74, 'x') + "\r\n x\r\n");
  // "ë" is two octets; a fold never splits it.
  const std::string line = std::string(74, 'x') + "ë";
  // The line is 74 + 2 = 76 octets, so the whole character moves down and the first piece stays at
  // 74.
  EXPECT_EQ(icalendar_line(line), std::string(74, 'x') + "\r\n ë\r\n");
}

TEST(ICalendarWriter, AllDayEventsEndTheNextDayAndTheFileHasNoMethod) {
  // DTEND is exclusive: an event on 31 December 1999 ends on 1 January 2000, which carries over
  // both month and year.
  const std::vector<AllDayEvent> events = {{"u1", {12, 31, 1999}, "New, year", ""}};
  const std::string ics = icalendar({"-//Test//EN", "", "19991231T000000Z"}, events);
  EXPECT_EQ(ics,
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nCALSCALE:GREGORIAN\r\n"
            "BEGIN:VEVENT\r\nUID:u1\r\nDTSTAMP:19991231T000000Z\r\n"
            "DTSTART;VALUE=DATE:19991231\r\nDTEND;VALUE=DATE:20000101\r\n"
            "SUMMARY:New\\, year\r\nTRANSP:TRANSPARENT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

TEST(ICalendarWriter, FreeDaysSpanTheDaysInUtc) {
  const CalendarHeader header{"-//Test//EN", "Cal", "19991231T000000Z"};
  std::string out;
  icalendar_free_days(header, {"f1", {12, 30, 1999}, {12, 31, 1999}, "None; at all"}, out);
  EXPECT_EQ(out,
            "BEGIN:VFREEBUSY\r\nUID:f1\r\nDTSTAMP:19991231T000000Z\r\n"
            "DTSTART:19991230T000000Z\r\nDTEND:20000101T000000Z\r\n"
            "COMMENT:None\\; at all\r\nEND:VFREEBUSY\r\n");
}

}  // namespace
}  // namespace kv
