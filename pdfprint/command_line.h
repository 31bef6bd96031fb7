#pragma once
// What the PDF printer program makes of its arguments: none writes the PDF to
// standard output, --directory DIR makes it a new file in DIR, --command
// COMMAND hands it to COMMAND; --help and --version answer; anything else is a
// usage error.

#include <cstdio>
#include <string>

namespace kv {

struct PdfPrintRequest {
  enum class Action { print, help, version, usage_error };
  enum class Destination { standard_output, directory, command };
  Action action = Action::print;
  Destination destination = Destination::standard_output;
  std::string where;  // the directory or the command
};

PdfPrintRequest read_pdf_print_command_line(int argc, const char* const argv[]);

// Writes the answer to a request other than `print` (help and version to
// `out`, the usage line to `err`) and returns the exit status: 0, 2 for a
// usage error, 1 when the answer could not be written.
int answer_pdf_print_command_line(const PdfPrintRequest& request, std::FILE* out, std::FILE* err);

}  // namespace kv
