#pragma once
// Where the PDF of a print job goes: an open file, or one new file in a
// directory, DIR/KV45-YYYYMMDD-HHMMSS-N.pdf (local time of the job's end, N the
// first number not taken yet). The new file is written unnamed in DIR, synced
// and only then given its name, so a job that fails leaves nothing behind. A
// job that puts nothing on paper makes no file.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "pdfprint/pdf_renderer.h"

namespace kv {

// Writes the job's PDF to `fd` as it is drawn: the number of pages, or
// nullopt when drawing or writing failed (errno tells why; 0 when the PDF
// could not be drawn).
std::optional<int> print_pdf_to_fd(std::string_view job, int fd, Paper paper);

// The job's PDF as one new file in `directory` (made when missing), named for
// the time `when`. False when the directory cannot be made or written, or
// the file cannot be written whole (errno as for print_pdf_to_fd); then no
// file is left.
bool print_pdf_to_directory(std::string_view job, const std::string& directory, Paper paper,
                            std::time_t when);

}  // namespace kv
