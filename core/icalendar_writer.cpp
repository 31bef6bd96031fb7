/*
 * Builds the text of a calendar file from a header and a list of events. Each property is joined
 * as name and value and then folded by icalendar_line(). Free text must pass through
 * icalendar_text() first, because property() does no escaping.
 */
#include "core/icalendar_writer.h"

#include "core/date_text.h"

namespace kv {

namespace {

constexpr std::size_t kFoldOctets = 75;

bool continues_character(char c) {
  // UTF-8 continuation bytes have 10 as their top two bits.
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string property(std::string_view name, std::string_view value) {
  std::string line(name);
  line += ':';
  line += value;
  return icalendar_line(line);
}

// Works on its own copy of the date; the weekday is only there because next_calendar_day() asks
// for one.
CalendarDate day_after(CalendarDate date) {
  int16_t weekday = 0;
  next_calendar_day(date, weekday);
  return date;
}

}  // namespace

std::string icalendar_text(std::string_view text) {
  std::string s;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // In a CR LF pair the CR is dropped and the LF writes the escape, so the pair yields one \n,
    // as a lone CR or LF does.
    const char c = text[i];
    if (c == '\\' || c == ';' || c == ',') {
      s += '\\';
      s += c;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // a CR LF pair is one line end
    } else if (c == '\n' || c == '\r') {
      s += "\\n";
    } else {
      s += c;
    }
  }
  return s;
}

std::string icalendar_line(std::string_view line) {
  std::string out;
  std::size_t room = kFoldOctets;
  while (line.size() > room) {
    // Moves back while the next piece would start inside a character. If octet 75 continues a
    // two-byte character, the cut falls at 74 and the whole character goes to the next line.
    std::size_t cut = room;
    while (cut > 0 && continues_character(line[cut])) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kFoldOctets - 1;  // the leading space of a continuation counts
  }
  out.append(line);
  out += "\r\n";
  return out;
}

std::string icalendar(const CalendarHeader& header, std::span<const AllDayEvent> events) {
  std::string out = property("BEGIN", "VCALENDAR");
  out += property("VERSION", "2.0");
  out += property("PRODID", icalendar_text(header.product));
  out += property("CALSCALE", "GREGORIAN");
  out += property("METHOD", "PUBLISH");
  if (!header.name.empty()) out += property("X-WR-CALNAME", icalendar_text(header.name));
  for (const AllDayEvent& e : events) {
    out += property("BEGIN", "VEVENT");
    out += property("UID", icalendar_text(e.uid));
    out += property("DTSTAMP", header.stamp);
    out += property("DTSTART;VALUE=DATE", basic_iso_date(e.date));
    // DTEND is exclusive, so a one-day event ends on the following date: 31 December 2023 gives
    // 20240101.
    out += property("DTEND;VALUE=DATE", basic_iso_date(day_after(e.date)));
    out += property("SUMMARY", icalendar_text(e.summary));
    if (!e.description.empty()) out += property("DESCRIPTION", icalendar_text(e.description));
    out += property("TRANSP", "TRANSPARENT");
    out += property("END", "VEVENT");
  }
  out += property("END", "VCALENDAR");
  return out;
}

}  // namespace kv
