#include "reports/report_command.h"

#include <optional>

#include "core/record_file.h"
#include "reports/critical_days_report.h"
#include "reports/report_arguments.h"
#include "reports/report_json.h"
#include "reports/report_person.h"
#include "reports/report_printouts.h"
#include "ui/printout_text.h"

namespace kv {

namespace {

CalendarDate report_day(const ReportArguments& a, const ReportEnvironment& env) {
  if (a.date) return *a.date;
  return {int16_t(env.today.month), int16_t(env.today.day), float(env.today.year)};
}

ReportBytes printout(std::string bytes, ReportFormat format) {
  if (format == ReportFormat::pdf) return {std::move(bytes), true};
  return {printout_text(bytes)};
}

ReportBytes make_report(const ReportArguments& a, const ReportEnvironment& env) {
  std::vector<ReportPerson> persons;
  for (const PersonArgument& p : a.persons) persons.push_back(report_person(p));
  const CalendarDate day = report_day(a, env);
  if (!date_acceptable(day))
    throw ArgumentFault{"today", "the system date is not one the program can accept"};
  switch (a.report) {
    case Report::chart: {
      ChartRequest r = chart_request(persons[0], day, a.days);
      r.cover_sheet = a.cover ? CoverSheet::yes : CoverSheet::no;
      r.spacing = a.spacing;
      if (a.format == ReportFormat::json) return {chart_json(r)};
      return printout(chart_printout(r, env.today), a.format);
    }
    case Report::forecast: {
      const ChartRequest r = chart_request(persons[0], day, 1);
      if (a.format == ReportFormat::json) return {forecast_json(r)};
      return printout(forecast_printout(r), a.format);
    }
    case Report::compare: {
      const ComparisonRequest c = comparison_request(persons[0], persons[1], day);
      if (a.format == ReportFormat::json) return {comparison_json(c)};
      return printout(comparison_printout(c.date, c.persons), a.format);
    }
    case Report::critical_days: {
      const ChartRequest r = chart_request(persons[0], day, a.days);
      if (a.format == ReportFormat::json) return {critical_days_json(r)};
      if (a.format == ReportFormat::ics) return {critical_days_icalendar(r, env.stamp)};
      return {critical_days_text(r)};
    }
  }
  return {};
}

// Writes the report where the arguments say; the exit status.
int deliver(const ReportBytes& report, const ReportArguments& a, const ReportEnvironment& env,
            int out_fd) {
  switch (deliver_report(report, a.output, env, out_fd)) {
    case Delivery::done:
      return 0;
    case Delivery::pdf_printer_failed:
      return 1;
    case Delivery::pdf_to_terminal:
      break;
  }
  throw ArgumentFault{"--format pdf",
                      "a PDF goes to a file (--output FILE) or a pipe, not to the terminal"};
}

void say(std::FILE* err, Report report, const std::string& argument, const std::string& rule) {
  std::fprintf(err, "KV45 %s: %s: %s\n", std::string(report_name(report)).c_str(), argument.c_str(),
               rule.c_str());
}

}  // namespace

int run_report_command(std::span<const std::string> args, const ReportEnvironment& env, int out_fd,
                       std::FILE* err) {
  const std::optional<Report> report = report_named(args.empty() ? "" : args[0]);
  if (!report) {
    std::fprintf(err, "KV45: %s: not a command (chart, forecast, compare, critical-days)\n",
                 args.empty() ? "" : args[0].c_str());
    return 2;
  }
  try {
    const ReportArguments a = read_report_arguments(*report, args.subspan(1));
    if (a.help) {
      deliver_report({std::string(report_help(*report))}, std::nullopt, env, out_fd);
      return 0;
    }
    const ReadOnlyDataFiles read_only;
    return deliver(make_report(a, env), a, env, out_fd);
  } catch (const ArgumentFault& f) {
    say(err, *report, f.argument, f.rule);
    return f.status;
  } catch (const DataFileError& e) {
    std::fprintf(err, "KV45 %s: %s\n", std::string(report_name(*report)).c_str(), e.what());
    return 1;
  } catch (const DeliveryFault& f) {
    std::fprintf(err, "KV45 %s: %s\n", std::string(report_name(*report)).c_str(), f.what());
    return 1;
  }
}

}  // namespace kv
