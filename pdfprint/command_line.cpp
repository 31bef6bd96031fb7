/*
 * Turns the argument list into a request and answers the requests that need no printout. The
 * reader starts from the defaults, a print to standard output, and lets the argument count decide
 * which tests apply. An error only changes the action, so the other fields may be filled in all
 * the same and the action has to be looked at first.
 */
#include "pdfprint/command_line.h"

#include <string_view>

#ifndef KV_VERSION
#error "KV_VERSION names the release, e.g. \"4.5\""
#endif

namespace kv {

namespace {

constexpr const char* kUsage =
    "Usage: kv45-pdfprint [--directory DIR | --command COMMAND] < PRINTOUT\n";

constexpr const char* kVersionText = "kv45-pdfprint (Kestravia) " KV_VERSION "\n";

constexpr const char* kHelpText =
    "Usage: kv45-pdfprint [--directory DIR | --command COMMAND] < PRINTOUT\n"
    "Kestravia's PDF printer: reads the bytes of a printout (for example a saved\n"
    "LPT1.PRN) on standard input and draws them as one PDF, as the ESC/P printer\n"
    "would print them: 66 lines a page, 10 or 17.1 characters per inch, bold,\n"
    "code page 437.\n"
    "\n"
    "  (no option)          write the PDF to standard output\n"
    "  --directory DIR      write it as a new file DIR/KV45-YYYYMMDD-HHMMSS-N.pdf\n"
    "  --command COMMAND    hand it to COMMAND (run by /bin/sh) on its standard input\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n"
    "\n"
    "A printout that puts nothing on paper makes no PDF.\n"
    "Environment: KV45_PAPER=a4 for A4 pages (default Letter).\n";

}  // namespace

PdfPrintRequest read_pdf_print_command_line(int argc, const char* const argv[]) {
  using Action = PdfPrintRequest::Action;
  using Destination = PdfPrintRequest::Destination;
  PdfPrintRequest request;
  if (argc == 2 && std::string_view(argv[1]) == "--help") request.action = Action::help;
  if (argc == 2 && std::string_view(argv[1]) == "--version") request.action = Action::version;
  // Has to follow the two tests above: a single argument that left the action at print matched
  // neither. `--directory` without a value ends here too.
  if (argc == 2 && request.action == Action::print) request.action = Action::usage_error;
  if (argc == 3) {
    const std::string_view option = argv[1];
    if (option == "--directory")
      request.destination = Destination::directory;
    else if (option == "--command")
      request.destination = Destination::command;
    else
      request.action = Action::usage_error;
    request.where = argv[2];
    // An empty value, such as a quoted shell variable that is not set, would name no directory or
    // command.
    if (request.where.empty()) request.action = Action::usage_error;
  }
  if (argc > 3) request.action = Action::usage_error;
  return request;
}

int answer_pdf_print_command_line(const PdfPrintRequest& request, std::FILE* out, std::FILE* err) {
  using Action = PdfPrintRequest::Action;
  // A print request has no answer to give, so it gets the usage line and status 2 as well.
  if (request.action == Action::usage_error || request.action == Action::print) {
    std::fputs(kUsage, err);
    return 2;
  }
  std::fputs(request.action == Action::help ? kHelpText : kVersionText, out);
  // Flushing here brings a full disk to light while the exit status can still tell of it.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fputs("kv45-pdfprint: cannot write to standard output\n", err);
    return 1;
  }
  return 0;
}

}  // namespace kv
