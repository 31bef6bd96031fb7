#pragma once
// An iCalendar (RFC 5545) file of all-day events, for import: CRLF line
// ends, content lines folded at 75 octets (never inside a UTF-8 character),
// TEXT values with their backslash, comma, semicolon and line ends escaped
// and other control characters as spaces. No METHOD: a file to import is no
// scheduling message. Written piece by piece into a string the caller may
// empty between the pieces.

#include <span>
#include <string>
#include <string_view>

#include "core/calendar.h"

namespace kv {

struct AllDayEvent {
  std::string uid;
  CalendarDate date;
  std::string summary;      // UTF-8
  std::string description;  // UTF-8; none when empty
};

struct CalendarHeader {
  std::string product;  // PRODID
  std::string name;     // X-WR-CALNAME, the name calendar applications show
  std::string stamp;    // DTSTAMP of every component, UTC: YYYYMMDDTHHMMSSZ
};

// The days a calendar covers, first and last, as a free/busy component that
// marks no time busy: what a calendar without events holds, since a
// calendar needs a component.
struct FreeDays {
  std::string uid;
  CalendarDate first, last;
  std::string comment;  // UTF-8
};

void begin_icalendar(const CalendarHeader& header, std::string& out);
void icalendar_event(const CalendarHeader& header, const AllDayEvent& event, std::string& out);
void icalendar_free_days(const CalendarHeader& header, const FreeDays& days, std::string& out);
void end_icalendar(std::string& out);

// The whole file at once.
std::string icalendar(const CalendarHeader& header, std::span<const AllDayEvent> events);

// A TEXT value with \\, \; \, and \n escaped.
std::string icalendar_text(std::string_view text);
// One content line, folded, with its CRLF.
std::string icalendar_line(std::string_view line);

}  // namespace kv
