/*
 * Writes the reports as JSON documents that open with the same three keys: format, version and
 * report. Chart and critical days share one routine that writes each day as the range walk
 * delivers it; the forecast collects its day first, then adds the code and the reading; the
 * comparison works out its compatibility figures before it writes. The small helpers write into a
 * document the caller has begun, so the order of calls is the order of the output.
 */
#include "reports/report_json.h"

#include "core/chart_days.h"
#include "core/date_text.h"
#include "core/forecast_classification.h"
#include "core/json_writer.h"
#include "core/readings.h"
#include "platform/cp437_text.h"
#include "reports/range_days.h"

namespace kv {

namespace {

// Leaves the object open: the caller adds its own keys and must close it with end_object before
// end_document.
void begin_report(JsonWriter& json, const char* report) {
  json.begin_object();
  json.key("format").value("kestravia-report");
  json.key("version").value(kReportSchemaVersion);
  json.key("report").value(report);
}

void person(JsonWriter& json, const std::string& name, const CalendarDate& born) {
  json.begin_object();
  // Names are held in code page 437 inside the program, and JSON text has to be UTF-8.
  json.key("name").value(utf8_from_cp437(name));
  json.key("born").value(iso_date(born));
  json.key("born_weekday").value(weekday_name(weekday_index(day_number(born))));
  json.end_object();
}

// Writes a bare object, so the caller must have just written a key or be inside an array. Marks
// and special lines are written even when there are none, as empty arrays, so a reader finds the
// same keys on each day.
void day(JsonWriter& json, const ChartDay& d, std::span<const SpecialDay> specials) {
  json.begin_object();
  json.key("date").value(iso_date(d.date));
  json.key("weekday").value(weekday_name(d.weekday));
  json.key("days_lived").value(long(d.days));
  json.key("physical").value(int(d.positions.p));
  json.key("emotional").value(int(d.positions.e));
  json.key("intellectual").value(int(d.positions.i));
  json.key("marks").begin_array();
  for (std::string_view mark : day_marks(d.positions)) json.value(mark);
  json.end_array();
  json.key("special").begin_array();
  for (const SpecialDay& s : specials) {
    json.begin_object();
    json.key("line").value(s.kind);
    json.key("text").value(s.text);
    json.end_object();
  }
  json.end_array();
  json.end_object();
}

// `report` is the value that names the report and `list` is the key of the array of days. They are
// separate because critical days use "critical-days" for the one and "critical_days" for the
// other.
void day_range(const ChartRequest& request, const char* report, const char* list,
               bool critical_only, ReportStream& out) {
  JsonWriter json(out.text());
  begin_report(json, report);
  json.key("person");
  person(json, request.name, request.birth_date);
  json.key("from").value(iso_date(request.start_date));
  json.key("days").value(int(request.day_count));
  json.key(list).begin_array();
  for_each_range_day(request, critical_only,
                     [&json, &out](const ChartDay& d, std::span<const SpecialDay> specials) {
                       day(json, d, specials);
                       out.piece_done();
                     });
  json.end_array();
  json.end_object();
  json.end_document();
}

// The reading's paragraphs, each its lines joined without their indent.
std::vector<std::string> paragraphs(const Reading& reading) {
  // Starts with one empty paragraph so that back() is valid from the first line. The lines "  A",
  // "  b", "" and "  C" give "A b" and "C"; two blank lines in a row leave an empty paragraph
  // between them.
  std::vector<std::string> out(1);
  for (std::string_view line : reading.lines) {
    if (line.empty()) {
      out.emplace_back();
      continue;
    }
    const std::size_t start = line.find_first_not_of(' ');
    if (!out.back().empty()) out.back() += ' ';
    // A line of spaces alone has no first character to start from; taking its size instead of npos
    // makes substr return an empty piece rather than throw.
    out.back() += line.substr(start == std::string_view::npos ? line.size() : start);
  }
  return out;
}

}  // namespace

void chart_json(const ChartRequest& request, ReportStream& out) {
  day_range(request, "chart", "chart", false, out);
}

void critical_days_json(const ChartRequest& request, ReportStream& out) {
  day_range(request, "critical-days", "critical_days", true, out);
}

void forecast_json(const ChartRequest& request, ReportStream& out) {
  ChartDay first;
  std::vector<SpecialDay> specials;
  // The day is needed after the walk, for the code and the reading, so it and its special lines
  // are copied out of the callback. Each call overwrites the last, so the day matches the start
  // date written below only when the request covers a single day.
  for_each_range_day(request, false, [&](const ChartDay& d, std::span<const SpecialDay> s) {
    first = d;
    specials.assign(s.begin(), s.end());
  });
  const DayPositions& p = first.positions;
  const std::string code = classify_forecast_day(p.p, p.e, p.i);
  JsonWriter json(out.text());
  begin_report(json, "forecast");
  json.key("person");
  person(json, request.name, request.birth_date);
  json.key("date").value(iso_date(request.start_date));
  json.key("day");
  day(json, first, specials);
  json.key("code").value(code);
  json.key("reading").begin_array();
  // A code without a reading still gives the "reading" key, with an empty array.
  if (const Reading* reading = find_reading(code))
    for (const std::string& paragraph : paragraphs(*reading)) json.value(paragraph);
  json.end_array();
  json.end_object();
  json.end_document();
}

void comparison_json(const ComparisonRequest& comparison, ReportStream& out) {
  const CompatibilityResult r = compatibility(comparison.persons[0], comparison.persons[1]);
  JsonWriter json(out.text());
  begin_report(json, "comparison");
  json.key("date").value(iso_date(comparison.date));
  json.key("persons").begin_array();
  for (std::size_t i = 0; i < comparison.persons.size(); ++i) {
    const ComparisonPerson& p = comparison.persons[i];
    json.begin_object();
    json.key("name").value(utf8_from_cp437(p.name));
    // The birth dates stand in an array of their own, so index i must mean the same person in
    // both.
    json.key("born").value(iso_date(comparison.born[i]));
    json.key("days_lived").value(long(p.days));
    json.key("physical").value(int(p.physical));
    json.key("emotional").value(int(p.emotional));
    json.key("intellectual").value(int(p.intellectual));
    json.end_object();
  }
  json.end_array();
  json.key("compatibility").begin_object();
  json.key("physical").value(r.physical);
  json.key("emotional").value(r.emotional);
  json.key("intellectual").value(r.intellectual);
  json.key("overall").value(r.overall);
  json.end_object();
  json.end_object();
  json.end_document();
}

}  // namespace kv
