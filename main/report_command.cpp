/*
 * Runs one report from command-line arguments and turns the outcome into an exit status.
 * run_report_command looks up the report and reads its arguments, make_report builds the whole
 * report in memory, and deliver sends it to the --output file or the given descriptor, by way of
 * the PDF printer program where the format asks for it. Faults travel up as exceptions and become
 * one line on the error stream: an ArgumentFault brings its own status, the other two kinds give
 * 1.
 */
#include "main/report_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "core/record_file.h"
#include "main/critical_days_report.h"
#include "main/report_arguments.h"
#include "main/report_json.h"
#include "main/report_person.h"
#include "main/report_printouts.h"
#include "platform/atomic_file.h"
#include "platform/filter_program.h"
#include "platform/printout_text.h"

namespace kv {

namespace {

// A fault past the arguments: the output could not be made or written.
struct OutputFault {
  std::string what;
};

// What a report command writes: bytes as they are, or a printout that the
// PDF printer program turns into the PDF.
struct ReportBytes {
  std::string bytes;
  bool through_pdf_printer = false;
};

CalendarDate report_day(const ReportArguments& a, const ReportEnvironment& env) {
  if (a.date) return *a.date;
  return {int16_t(env.today.month), int16_t(env.today.day), float(env.today.year)};
}

// The PDF printer is fed the raw printer bytes, so those are kept as they are for PDF; any other
// format has them converted by printout_text first.
ReportBytes printout(std::string bytes, ReportFormat format) {
  if (format == ReportFormat::pdf) return {std::move(bytes), true};
  return {printout_text(bytes)};
}

ReportBytes make_report(const ReportArguments& a, const ReportEnvironment& env) {
  std::vector<ReportPerson> persons;
  for (const PersonArgument& p : a.persons) persons.push_back(report_person(p));
  const CalendarDate day = report_day(a, env);
  // report_day passes the system date on untested when no date was given, so the day is checked
  // before a report is computed from it.
  if (!date_acceptable(day))
    throw ArgumentFault{"today", "the system date is not one the program can accept"};
  // Persons are taken by index, so the arguments must hold two for compare and at least one for
  // the other reports.
  switch (a.report) {
    case Report::chart: {
      ChartRequest r = chart_request(persons[0], day, a.days);
      r.cover_sheet = a.cover ? CoverSheet::yes : CoverSheet::no;
      r.spacing = a.spacing;
      if (a.format == ReportFormat::json) return {chart_json(r)};
      return printout(chart_printout(r, env.today), a.format);
    }
    case Report::forecast: {
      // A forecast is of one day, so a.days plays no part here.
      const ChartRequest r = chart_request(persons[0], day, 1);
      if (a.format == ReportFormat::json) return {forecast_json(r)};
      return printout(forecast_printout(r), a.format);
    }
    case Report::compare: {
      const ComparisonDialog d = comparison_dialog(persons[0], persons[1], day);
      if (a.format == ReportFormat::json) return {comparison_json(d)};
      return printout(comparison_printout(d), a.format);
    }
    case Report::critical_days: {
      const ChartRequest r = chart_request(persons[0], day, a.days);
      if (a.format == ReportFormat::json) return {critical_days_json(r)};
      if (a.format == ReportFormat::ics) return {critical_days_icalendar(r, env.stamp)};
      return {critical_days_text(r)};
    }
  }
  // Reached only if a.report holds a value outside the four cases, each of which returns.
  return {};
}

// Sends the report into fd: the bytes, or the PDF the PDF printer makes of
// them. False when the PDF printer failed (it has said why on standard error).
bool send_report(const ReportBytes& report, const ReportEnvironment& env, int fd,
                 const std::string& where) {
  if (!report.through_pdf_printer) {
    if (const int err = write_all(fd, report.bytes); err != 0)
      throw OutputFault{"cannot write to " + where + ": " + std::strerror(err)};
    return true;
  }
  const std::string program = env.program_directory + "/" + kReportPdfPrinter;
  const FilterResult r = run_filter(program, report.bytes, fd);
  // A program that did not start has said nothing, so the reason is thrown from here; one that ran
  // and failed is reported through the false result alone.
  if (!r.started)
    throw OutputFault{"--format pdf: the PDF printer " + program +
                      " cannot be started: " + std::strerror(r.start_errno)};
  return r.status == 0;
}

// Writes to the --output file (whole or not at all) or to out_fd.
int deliver(const ReportBytes& report, const ReportArguments& a, const ReportEnvironment& env,
            int out_fd) {
  if (!a.output) {
    // Tested before anything is sent, so the PDF printer is not even started when its output would
    // land on a terminal.
    if (report.through_pdf_printer && ::isatty(out_fd))
      throw ArgumentFault{"--format pdf",
                          "a PDF goes to a file (--output FILE) or a pipe, not to the terminal"};
    return send_report(report, env, out_fd, "standard output") ? 0 : 1;
  }
  try {
    AtomicFile file(*a.output);
    // commit is reached only after the whole report was sent. A false result returns before it and
    // an OutputFault jumps over it, which is what keeps a partial report from being committed.
    if (!send_report(report, env, file.fd(), *a.output)) return 1;
    file.commit();
  } catch (const AtomicFileError& e) {
    // Turned into an OutputFault because run_report_command has no handler for AtomicFileError.
    throw OutputFault{e.what()};
  }
  return 0;
}

void say(std::FILE* err, Report report, const std::string& argument, const std::string& rule) {
  // The temporary strings last until the end of the full expression, so the c_str pointers stay
  // valid throughout the call.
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
    // Help goes to out_fd as plain bytes whatever the format or output arguments say, and no data
    // file setting or report is involved.
    if (a.help)
      return send_report({std::string(report_help(*report))}, env, out_fd, "standard output") ? 0
                                                                                              : 1;
    // Must be a named object: it lasts to the end of the try block and so spans both make_report
    // and deliver, where a temporary would end with its own statement.
    const ReadOnlyDataFiles read_only;
    // make_report finishes before deliver is entered, so a data file fault is thrown before the
    // output file is opened.
    return deliver(make_report(a, env), a, env, out_fd);
  } catch (const ArgumentFault& f) {
    say(err, *report, f.argument, f.rule);
    return f.status;
  } catch (const DataFileError& e) {
    std::fprintf(err, "KV45 %s: %s\n", std::string(report_name(*report)).c_str(), e.what());
    return 1;
  } catch (const OutputFault& f) {
    std::fprintf(err, "KV45 %s: %s\n", std::string(report_name(*report)).c_str(), f.what.c_str());
    return 1;
  }
}

}  // namespace kv
