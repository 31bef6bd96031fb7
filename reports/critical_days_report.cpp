/*
 * Walks the days of a request through for_each_range_day and writes its critical days into the
 * report stream, either as text lines or as calendar events. Both writers append to out.text() and
 * call out.piece_done() at the end of each visited day, so neither builds the whole report in a
 * string of its own. The calendar form visits the days without marks too, because it needs the
 * last date of the range for the entry it writes when no mark was found.
 */
#include "reports/critical_days_report.h"

#include <cstdio>

#include "core/chart_days.h"
#include "core/cycles.h"
#include "core/date_text.h"
#include "core/icalendar_writer.h"
#include "core/upper_case.h"
#include "reports/range_days.h"
#include "reports/report_person.h"

#ifndef KV_VERSION
#error "KV_VERSION names the release, e.g. \"4.5\""
#endif

namespace kv {

namespace {

// 64-bit FNV-1a: the same person always gives the same key.
std::string person_key(const ChartRequest& r) {
  // The line feed keeps name and date apart. Any change to this string changes the person's UIDs,
  // and a calendar would then take events it already has for new ones.
  const std::string identity = upper_case(r.name) + '\n' + iso_date(r.birth_date);
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char c : identity) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  // The 16 padded digits and the terminating null take 17 of the 24 bytes.
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// "p-up" for P+, "e-cross" for E*, "i-down" for I-.
std::string mark_id(const CriticalMark& mark) {
  // Expects an upper-case ASCII letter first and the sign second: 'P' - 'A' + 'a' is 'p'.
  const char letter = char(mark.printer[0] - 'A' + 'a');
  switch (mark.printer[1]) {
    case '+':
      return std::string(1, letter) + "-up";
    case '-':
      return std::string(1, letter) + "-down";
    default:
      return std::string(1, letter) + "-cross";
  }
}

// The legend line with its alignment spaces taken out.
std::string legend_words(std::string_view legend) {
  std::string words;
  // A space is kept only after a character that is not one, so leading spaces go and a run shrinks
  // to one: "  A   B" becomes "A B".
  for (char c : legend)
    if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
  return words;
}

}  // namespace

void critical_days_text(const ChartRequest& request, ReportStream& out) {
  // With true, days without a mark are not visited and so leave no empty line.
  for_each_range_day(request, true, [&out](const ChartDay& day, std::span<const SpecialDay>) {
    std::string line = date_prefix(day);
    const DayPositions& p = day.positions;
    line += critical_marks(p.p, p.e, p.i, MarkOutput::printer);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.text() += line;
    out.text() += '\n';
    out.piece_done();
  });
}

void critical_days_icalendar(const ChartRequest& request, const std::string& stamp,
                             ReportStream& out) {
  const std::string name = clean_name(request.name);
  const std::string key = person_key(request);
  const CalendarHeader header{"-//Kestravia//KV45 " KV_VERSION "//EN", "Critical days: " + name,
                              stamp};
  const std::string description_start =
      "Biorhythm critical day of " + name + ", born " + iso_date(request.birth_date) + ": ";
  begin_icalendar(header, out.text());
  bool any = false;
  // Starts at the first day, so the range is valid even if no day is visited.
  CalendarDate last = request.start_date;
  AllDayEvent e;
  for_each_range_day(request, false, [&](const ChartDay& day, std::span<const SpecialDay>) {
    last = day.date;
    const DayPositions& p = day.positions;
    for (const CriticalMark& mark : kCriticalMarks) {
      if (!has_critical_mark(mark, p.p, p.e, p.i)) continue;
      const std::string date = basic_iso_date(day.date);
      // Two marks on one day make two events, whose UIDs differ only in the mark: "-p-up" and
      // "-e-cross", for example.
      e.uid = "kv45-" + key + "-" + date + "-" + mark_id(mark) + "@kestravia";
      e.date = day.date;
      e.summary = name + ": " + legend_words(mark.legend);
      e.description = description_start + std::to_string(day.days) + " days lived.";
      icalendar_event(header, e, out.text());
      any = true;
    }
    out.piece_done();
  });
  // This UID holds both ends of the range, so another range without marks gets its own entry.
  if (!any)
    icalendar_free_days(
        header,
        {"kv45-" + key + "-" + basic_iso_date(request.start_date) + "-" + basic_iso_date(last) +
             "-none@kestravia",
         request.start_date, last, "No critical day of " + name + " in these days."},
        out.text());
  end_icalendar(out.text());
}

}  // namespace kv
