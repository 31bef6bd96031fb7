// kv45-pdfprint, the PDF printer: a printout on standard input, one PDF out.
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "pdfprint/command_line.h"
#include "pdfprint/print_job.h"

int main(int argc, char** argv) {
  using namespace kv;
  const PdfPrintRequest request = read_pdf_print_command_line(argc, argv);
  if (request.action != PdfPrintRequest::Action::print)
    return answer_pdf_print_command_line(request, stdout, stderr);
  if (request.destination == PdfPrintRequest::Destination::standard_output &&
      ::isatty(STDOUT_FILENO)) {
    std::fputs("no PDF written: standard output is a terminal\n", stderr);
    return 2;
  }
  // A reader that goes away is a failure to report, not a reason to vanish.
  std::signal(SIGPIPE, SIG_IGN);
  const std::optional<std::string> job = read_printout(STDIN_FILENO);
  if (!job) {
    std::fprintf(stderr, "no PDF written: the printout cannot be read: %s\n", std::strerror(errno));
    return 1;
  }
  return print_job(request, *job, paper_from_environment(), stderr);
}
