/*
 * Builds calendar text by appending to a string the caller owns, one CRLF-ended property at a
 * time. Free text is escaped by append_text first; dates and stamps go in as they are. Each
 * property is put together at the end of the output, and only one that proves too long is taken
 * off again and folded. Since the calls only append, begin_icalendar must come first and
 * end_icalendar last, with the components between them.
 */
#include "core/icalendar_writer.h"

#include "core/date_text.h"

namespace kv {

namespace {

constexpr std::size_t kFoldOctets = 75;

bool continues_character(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool control(char c) {
  // Where char is signed, octets from 0x80 up would be negative and pass for controls without this
  // cast, turning UTF-8 text into spaces.
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// Appends `line` folded, with its CRLF.
void append_line(std::string& out, std::string_view line) {
  std::size_t room = kFoldOctets;
  while (line.size() > room) {
    // With a two-octet character at offsets 74 and 75, line[75] is a continuation octet, so the
    // cut moves back to 74 and the character opens the next line whole.
    std::size_t cut = room;
    while (cut > 0 && continues_character(line[cut])) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    room = kFoldOctets - 1;  // the leading space of a continuation counts
  }
  out.append(line);
  out += "\r\n";
}

void append_text(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == ';' || c == ',') {
      out += '\\';
      out += c;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      // a CR LF pair is one line end
    } else if (c == '\n' || c == '\r') {
      // In a CR LF pair the CR writes nothing and the LF lands here on the next pass, so the pair
      // gives one escape, as a lone CR or LF does.
      out += "\\n";
    } else if (c != '\t' && control(c)) {
      out += ' ';
    } else {
      out += c;
    }
  }
}

// NAME:VALUE with the value as it is, or as TEXT.
void property(std::string& out, std::string_view name, std::string_view value) {
  // The output may already hold earlier lines, so the length is measured from here, without the
  // CRLF.
  const std::size_t start = out.size();
  out.append(name);
  out += ':';
  out.append(value);
  if (out.size() - start <= kFoldOctets) {
    out += "\r\n";
    return;
  }
  // Copied before the resize, which discards these characters.
  const std::string line = out.substr(start);
  out.resize(start);
  append_line(out, line);
}

void text_property(std::string& out, std::string_view name, std::string_view text) {
  std::string value;
  append_text(value, text);
  property(out, name, value);
}

CalendarDate day_after(CalendarDate date) {
  int16_t weekday = 0;
  next_calendar_day(date, weekday);
  return date;
}

}  // namespace

std::string icalendar_text(std::string_view text) {
  std::string s;
  append_text(s, text);
  return s;
}

std::string icalendar_line(std::string_view line) {
  std::string out;
  append_line(out, line);
  return out;
}

void begin_icalendar(const CalendarHeader& header, std::string& out) {
  property(out, "BEGIN", "VCALENDAR");
  property(out, "VERSION", "2.0");
  text_property(out, "PRODID", header.product);
  property(out, "CALSCALE", "GREGORIAN");
  if (!header.name.empty()) text_property(out, "X-WR-CALNAME", header.name);
}

void icalendar_event(const CalendarHeader& header, const AllDayEvent& e, std::string& out) {
  property(out, "BEGIN", "VEVENT");
  text_property(out, "UID", e.uid);
  property(out, "DTSTAMP", header.stamp);
  property(out, "DTSTART;VALUE=DATE", basic_iso_date(e.date));
  // DTEND is exclusive: an event on 5 March ends on 6 March.
  property(out, "DTEND;VALUE=DATE", basic_iso_date(day_after(e.date)));
  text_property(out, "SUMMARY", e.summary);
  if (!e.description.empty()) text_property(out, "DESCRIPTION", e.description);
  property(out, "TRANSP", "TRANSPARENT");
  property(out, "END", "VEVENT");
}

void icalendar_free_days(const CalendarHeader& header, const FreeDays& days, std::string& out) {
  property(out, "BEGIN", "VFREEBUSY");
  text_property(out, "UID", days.uid);
  property(out, "DTSTAMP", header.stamp);
  // Free/busy times are UTC.
  property(out, "DTSTART", basic_iso_date(days.first) + "T000000Z");
  // Midnight after the last day, so that day is covered in full.
  property(out, "DTEND", basic_iso_date(day_after(days.last)) + "T000000Z");
  if (!days.comment.empty()) text_property(out, "COMMENT", days.comment);
  property(out, "END", "VFREEBUSY");
}

void end_icalendar(std::string& out) {
  property(out, "END", "VCALENDAR");
}

std::string icalendar(const CalendarHeader& header, std::span<const AllDayEvent> events) {
  std::string out;
  begin_icalendar(header, out);
  for (const AllDayEvent& e : events) icalendar_event(header, e, out);
  end_icalendar(out);
  return out;
}

}  // namespace kv
