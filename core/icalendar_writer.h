#pragma once
// An iCalendar (RFC 5545) file of all-day events: CRLF line ends, content
// lines folded at 75 octets (never inside a UTF-8 character), TEXT values
// with their backslash, comma, semicolon and line ends escaped.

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
  std::string stamp;    // DTSTAMP of every event, UTC: YYYYMMDDTHHMMSSZ
};

std::string icalendar(const CalendarHeader& header, std::span<const AllDayEvent> events);

// A TEXT value with \\, \; \, and \n escaped.
std::string icalendar_text(std::string_view text);
// One content line, folded, with its CRLF.
std::string icalendar_line(std::string_view line);

}  // namespace kv
