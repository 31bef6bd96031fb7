#pragma once
// One run of the PDF printer program: the printout read to its end, drawn as
// one PDF and delivered where the request says. Failures are told on the
// error output in one line.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "pdfprint/command_line.h"
#include "pdfprint/pdf_renderer.h"

namespace kv {

// Everything readable from `fd` up to its end; nullopt on a read error.
std::optional<std::string> read_printout(int fd);

// Delivers the job's PDF and returns the program's exit status: 0 when done
// (also when nothing was on paper), 1 on failure. A command takes the place
// of this process, so its exit status is the program's.
int print_job(const PdfPrintRequest& request, std::string_view job, Paper paper, std::FILE* err);

}  // namespace kv
