/*
 * Runs a report command from its arguments to its exit status. run reads the arguments,
 * make_report checks them against the data and wraps the chosen report in a ReportMaker, and
 * deliver_report is given that maker and the place for its output. Faults on the way are thrown,
 * and run_report_command turns the kinds it knows into one line on `err` and a status.
 */
#include "reports/report_command.h"

#include <optional>

#include "core/date_text.h"
#include "core/record_file.h"
#include "reports/chart_picture.h"
#include "reports/critical_days_report.h"
#include "reports/message_text.h"
#include "reports/report_arguments.h"
#include "reports/report_csv.h"
#include "reports/report_help.h"
#include "reports/report_json.h"
#include "reports/report_options.h"
#include "reports/report_person.h"
#include "reports/report_printouts.h"

namespace kv {

namespace {

// A report ready to be written, and the filter for its output, null for a form without one. The
// filter is only pointed to, so it has to outlive the delivery.
struct MadeReport {
  ReportMaker make;
  const ReportFilter* filter = nullptr;
};

CalendarDate report_day(const ReportArguments& a, const ReportEnvironment& env) {
  if (a.date) return *a.date;
  return {int16_t(env.today.month), int16_t(env.today.day), float(env.today.year)};
}

// The number of days from the first day to --to, or --days.
int day_count(const ReportArguments& a, const CalendarDate& first) {
  if (!a.to) return a.days;
  // Both ends count, hence the + 1: from the 1st to the 10th of a month is 10 days, and --to on
  // the first day gives 1. An earlier --to gives 0 or less and is refused.
  const float days = day_number(*a.to) - day_number(first) + 1;
  if (days < 1 || days > 32767)
    throw ArgumentFault{"--to " + iso_date(*a.to),
                        "the last day is the first day or one of the 32766 after it"};
  return int(days);
}

// For pdf the job's raw printer bytes go through kPdfPrinterFilter; any other format that gets
// here is written as plain text without a filter.
MadeReport printout(PrintJobRun job, ReportFormat format, LocalDate today) {
  if (format == ReportFormat::pdf)
    return {[job, today](ReportStream& out) { stream_printout(today, job, out); },
            &kPdfPrinterFilter};
  return {[job, today](ReportStream& out) { stream_printout_text(today, job, out); }};
}

// The persons and the request are checked here, before the output is opened.
MadeReport make_report(const ReportArguments& a, const ReportEnvironment& env) {
  // Kept in the order of the command line. persons[0] and persons[1] below rely on finish_persons
  // having settled the count.
  std::vector<ReportPerson> persons;
  for (const PersonArgument& p : a.persons) persons.push_back(report_person(p, a.names));
  const CalendarDate day = report_day(a, env);
  // The system date has not been through the argument checks, so the day is tested here, and the
  // message names no argument.
  if (!date_acceptable(day))
    throw ArgumentFault{"", "the system date is not one the program can accept"};
  const ReportFormat f = a.format;
  // The makers capture copies of what they need, because they run only after this function has
  // returned and its locals are gone.
  switch (a.report) {
    case Report::chart: {
      ChartRequest r = chart_request(persons[0], day, day_count(a, day));
      r.cover_sheet = a.cover ? CoverSheet::yes : CoverSheet::no;
      r.spacing = a.spacing;
      if (f == ReportFormat::json) return {[r](ReportStream& out) { chart_json(r, out); }};
      if (f == ReportFormat::csv) return {[r](ReportStream& out) { chart_csv(r, out); }};
      if (f == ReportFormat::svg || f == ReportFormat::png) {
        const PictureFormat p = f == ReportFormat::svg ? PictureFormat::svg : PictureFormat::png;
        const PictureSize size = a.size;
        return {[r, p, size](ReportStream& out) { out.put(chart_picture_feed(r, p, size)); },
                &picture_filter(p)};
      }
      return printout(chart_print_job(r, env.today), f, env.today);
    }
    case Report::forecast: {
      const ChartRequest r = chart_request(persons[0], day, 1);
      if (f == ReportFormat::json) return {[r](ReportStream& out) { forecast_json(r, out); }};
      // The forecast's day travels in the request, so the host gets a default date here, unlike
      // the chart's host.
      return printout(forecast_print_job(r), f, {});
    }
    case Report::compare: {
      const ComparisonRequest c = comparison_request(persons[0], persons[1], day);
      if (f == ReportFormat::json) return {[c](ReportStream& out) { comparison_json(c, out); }};
      return printout(comparison_print_job(c.date, c.persons), f, {});
    }
    case Report::critical_days: {
      const ChartRequest r = chart_request(persons[0], day, day_count(a, day));
      if (f == ReportFormat::json) return {[r](ReportStream& out) { critical_days_json(r, out); }};
      if (f == ReportFormat::csv) return {[r](ReportStream& out) { critical_days_csv(r, out); }};
      if (f == ReportFormat::ics) {
        const std::string stamp = env.stamp;
        return {[r, stamp](ReportStream& out) { critical_days_icalendar(r, stamp, out); }};
      }
      return {[r](ReportStream& out) { critical_days_text(r, out); }};
    }
  }
  // Each Report value returns from its own case, so this only gives the function an ending.
  return {};
}

// `what` can hold arguments and text from data files, so it passes through printable_text before
// it reaches the terminal.
void say(std::FILE* err, Report report, const std::string& what) {
  std::fprintf(err, "KV45 %s: %s\n", std::string(report_name(report)).c_str(),
               printable_text(what).c_str());
}

int run(Report report, std::span<const std::string> args, const ReportEnvironment& env,
        int out_fd) {
  const ReportArguments a = read_report_arguments(report, args);
  // Answered before make_report, so help needs neither a person nor a readable name database.
  if (a.help) {
    const std::string& help = report_help(report);
    deliver_report([&help](ReportStream& out) { out.put(help); }, nullptr, std::nullopt, env,
                   out_fd);
    return 0;
  }
  // Stands before make_report, which looks up the persons, and lasts until run returns. It needs
  // its name: an unnamed temporary would be gone at the end of this line.
  const ReadOnlyDataFiles read_only;
  const MadeReport made = make_report(a, env);
  // made.filter is read below without a null test, which relies on to_terminal being the answer
  // only for a report that has a filter. The fault is thrown as an ArgumentFault, so the command
  // ends with status 2.
  if (deliver_report(made.make, made.filter, a.output, env, out_fd) == Delivery::to_terminal)
    throw ArgumentFault{"--format " + std::string(made.filter->format),
                        std::string("a ") + made.filter->made +
                            " goes to a file (--output FILE) or a pipe, not to the terminal"};
  return 0;
}

}  // namespace

int run_report_command(std::span<const std::string> args, const ReportEnvironment& env, int out_fd,
                       std::FILE* err) {
  const std::optional<Report> report = report_named(args.empty() ? "" : args[0]);
  // An empty argument list was looked up as "" and ends here as well, with the list of commands
  // and status 2.
  if (!report) {
    std::fprintf(err, "KV45: %s: not a command (%s)\n",
                 printable_text(args.empty() ? "" : args[0]).c_str(),
                 report_command_names(", ").c_str());
    return 2;
  }
  // Covers reading, checking and delivery alike. An ArgumentFault brings its own status, while
  // data file and delivery faults give 1; an exception of another type passes on to the caller.
  try {
    return run(*report, args.subspan(1), env, out_fd);
  } catch (const ArgumentFault& f) {
    say(err, *report, f.argument.empty() ? f.rule : f.argument + ": " + f.rule);
    return f.status;
  } catch (const DataFileError& e) {
    say(err, *report, e.what());
    return 1;
  } catch (const DeliveryFault& f) {
    say(err, *report, f.what());
    return 1;
  }
}

}  // namespace kv
