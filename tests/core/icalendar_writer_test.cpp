/*
 * Checks two text writers: the calendar output, from escaping and folding of single lines up to a
 * complete calendar, and the nested, indented JSON output. Expected texts are compared byte for
 * byte, line ends included.
 */
#include "core/icalendar_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/json_writer.h"

namespace kv {
namespace {

TEST(ICalendarWriter, TextIsEscapedAndLinesFoldAt75OctetsBetweenCharacters) {
  // A carriage return with its line feed becomes one escaped line break, the same as a line feed
  // alone.
  EXPECT_EQ(icalendar_text("a,b;c\\d\ne\r\nf"), "a\\,b\\;c\\\\d\\ne\\nf");
  EXPECT_EQ(icalendar_line(std::string(75, 'x')), std::string(75, 'x') + "\r\n");
  EXPECT_EQ(icalendar_line(std::string(76, 'x')),
            std::string(75, 'x') + "\r\n " + std::string(1, 'x') + "\r\n");
  // A continuation holds 74 octets after its space.
  EXPECT_EQ(icalendar_line(std::string(75 + 74 + 1, 'x')),
            std::string(75, 'x') + "\r\n " + std::string(74, 'x') + "\r\n x\r\n");
  // "ë" is two octets; a fold never splits it.
  const std::string line = std::string(74, 'x') + "ë";
  // The first octet of the letter would be the 75th and the second the 76th, so the fold comes
  // after 74 octets.
  EXPECT_EQ(icalendar_line(line), std::string(74, 'x') + "\r\n ë\r\n");
}

TEST(ICalendarWriter, AllDayEventsEndTheNextDay) {
  // The end date is exclusive, so an event on the last day of 1999 ends on 20000101; the next day
  // has to carry over month and year.
  const std::vector<AllDayEvent> events = {{"u1", {12, 31, 1999}, "New, year", ""}};
  const std::string ics = icalendar({"-//Test//EN", "", "19991231T000000Z"}, events);
  EXPECT_EQ(ics,
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nCALSCALE:GREGORIAN\r\n"
            "METHOD:PUBLISH\r\nBEGIN:VEVENT\r\nUID:u1\r\nDTSTAMP:19991231T000000Z\r\n"
            "DTSTART;VALUE=DATE:19991231\r\nDTEND;VALUE=DATE:20000101\r\n"
            "SUMMARY:New\\, year\r\nTRANSP:TRANSPARENT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
}

TEST(JsonWriter, NestingAndEscapes) {
  JsonWriter json;
  json.begin_object();
  json.key("s").value("a\"b\\c\n\x01");
  json.key("n").value(-5);
  // An empty array stays on one line, while a filled one puts each element on its own line.
  json.key("empty").begin_array().end_array();
  json.key("list").begin_array().value(true).value("x").end_array();
  json.end_object();
  EXPECT_EQ(json.text(),
            "{\n  \"s\": \"a\\\"b\\\\c\\n\\u0001\",\n  \"n\": -5,\n  \"empty\": [],\n"
            "  \"list\": [\n    true,\n    \"x\"\n  ]\n}\n");
}

}  // namespace
}  // namespace kv
