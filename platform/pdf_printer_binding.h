#pragma once
// The PDF printer behind a port: "pdf:DIR" makes each print job one new PDF
// file in DIR, "pdf:|COMMAND" hands each finished PDF to COMMAND on its
// standard input. Either way the job's bytes go to the PDF printer program,
// found beside the running program (never through PATH), as the port's print
// command.

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The PDF printer program's file name.
inline constexpr const char* kPdfPrinterProgram = "kv45-pdfprint";

// Where a PDF printer binding sends its files: a directory, or a command
// that reads each PDF on its standard input.
struct PdfTarget {
  std::string directory;
  std::string command;
};
// The target of a "pdf:DIR" or "pdf:|COMMAND" binding; nullopt for any other
// binding.
std::optional<PdfTarget> pdf_target(std::string_view binding);

// Whether a job can go to the target: a directory is made when missing and
// must be writable. A command is tried only at the job's end.
bool pdf_target_ready(const PdfTarget& target);

// Why a job cannot go to the target, as the PDF printer program says it (one
// line); "" when it can (see pdf_target_ready).
std::string pdf_target_fault(const PdfTarget& target);

// The /bin/sh command line that runs the PDF printer program of
// `program_directory` for the target. Paths and the command are quoted, so
// that only the program runs, with them as its arguments.
std::string pdf_printer_command(const PdfTarget& target, const std::string& program_directory);

// A text as one single-quoted shell word.
std::string shell_quoted(std::string_view text);

}  // namespace kv
