/*
 * Delivers a report by running its maker into a stream that writes either straight to the output
 * descriptor or into a filter program whose own output goes there. The output file is opened first
 * and committed last, so a failure on the way skips the commit. Failures of the file, the writing
 * or the filter all leave as DeliveryFault with a message that is ready to show.
 */
#include "reports/report_output.h"

#include <unistd.h>

#include <cstring>

#include "platform/descriptor_write.h"
#include "platform/filter_program.h"
#include "platform/local_clock.h"
#include "platform/output_file.h"
#include "platform/program_switch.h"

namespace kv {

namespace {

// What the filter said, each line, or its status.
std::string filter_failure(const FilterProgram& filter, int status) {
  std::string said = filter.said();
  while (!said.empty() && said.back() == '\n') said.pop_back();
  if (said.empty()) return "ended with status " + std::to_string(status);
  // Joins several lines into one message: "a\nb" becomes "a; b". The step of 2 moves past the
  // inserted separator.
  for (std::size_t at = 0; (at = said.find('\n', at)) != std::string::npos; at += 2)
    said.replace(at, 1, "; ");
  return said;
}

void through_filter(const ReportFilter& through, const ReportMaker& make,
                    const ReportEnvironment& env, int fd, const std::string& where) {
  const std::string program = env.program_directory + "/" + through.program;
  FilterProgram filter(program, fd);
  if (!filter.started())
    throw DeliveryFault("--format " + std::string(through.format) + ": " + through.name + " " +
                        program + " cannot be started: " + std::strerror(filter.start_errno()));
  ReportStream stream([&filter](std::string_view bytes) { return filter.write(bytes); });
  try {
    make(stream);
    stream.pass_on();
  } catch (const StreamWriteError&) {
    // It stopped reading: its status says why.
  }
  // Asked for even when all writes succeeded, since a filter can take the whole report and still
  // fail at its work.
  const int status = filter.finish();
  if (status != 0)
    throw DeliveryFault(where + ": " + through.program + ": " + filter_failure(filter, status));
}

void as_it_is(const ReportMaker& make, int fd, const std::string& where) {
  ReportStream stream([fd](std::string_view bytes) { return write_all(fd, bytes); });
  try {
    make(stream);
    stream.pass_on();
  } catch (const StreamWriteError& e) {
    throw DeliveryFault("cannot write to " + where + ": " + std::strerror(e.error));
  }
}

}  // namespace

ReportEnvironment host_report_environment() {
  return {local_today(), utc_stamp(), executable_directory()};
}

Delivery deliver_report(const ReportMaker& make, const ReportFilter* filter,
                        const std::optional<std::string>& output, const ReportEnvironment& env,
                        int out_fd) {
  const std::string path = output.value_or("-");
  const std::string where = path == "-" ? "standard output" : path;
  try {
    OutputFile file(path, out_fd);
    // Tested on the opened descriptor, so a terminal named by --output is refused too. It comes
    // before the filter is started and before anything is made.
    if (filter && filter->made && ::isatty(file.fd())) return Delivery::to_terminal;
    if (filter)
      through_filter(*filter, make, env, file.fd(), where);
    else
      as_it_is(make, file.fd(), where);
    file.commit();
  } catch (const OutputFileError& e) {
    throw DeliveryFault(e.what());
  }
  return Delivery::done;
}

}  // namespace kv
