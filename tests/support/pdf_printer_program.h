#pragma once
// Runs the PDF printer program of the build, as a print job or a user would.

#include <string>
#include <string_view>
#include <vector>

namespace kv::test {

// The PDF printer program's path.
std::string pdf_printer_path();

struct PdfPrinterRun {
  int status = -1;  // the exit status; 128 + n for signal n
  std::string out, err;
};
// Runs the program with `args` in the current directory, `input` on its
// standard input and KV45_PAPER set to `paper` (unset when empty).
PdfPrinterRun run_pdf_printer(const std::vector<std::string>& args, std::string_view input,
                              const std::string& paper = "");

}  // namespace kv::test
