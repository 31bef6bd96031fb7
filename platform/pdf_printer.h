#pragma once
// The PDF printer: a print job's bytes, laid out as an ESC/P printer puts
// them on paper (platform/escp_page_model.h), drawn as PDF pages with cairo in
// a monospaced font that has every code page 437 glyph.
//
// Page: Letter, or A4 when KV45_PAPER is "a4"; the 66-line form starts at
// the top edge, the text at a quarter inch from the left edge.
//
// A port bound to "pdf:DIR" collects each job's bytes in an anonymous spool
// file (which a program switch hands on with the port) and, when the job
// ends, writes one new file DIR/KV45-YYYYMMDD-HHMMSS-N.pdf (local time, N the
// first number not taken yet). The file is written unnamed in DIR, synced and
// only then given its name, so a job that fails or is given up leaves nothing
// behind. A job that put nothing on paper makes no file.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

enum class Paper { letter, a4 };

// KV45_PAPER: "a4" (in any case) for A4, otherwise Letter.
Paper paper_from_environment();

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

// Draws the job as PDF, handing the file's bytes to `write` as they come (a
// false from it fails the rendering). The number of pages, or nullopt when
// the rendering failed.
std::optional<int> render_pdf(std::string_view job, Paper paper,
                              const std::function<bool(std::string_view)>& write);

// The job's PDF as one new file in `directory` (made when missing), named for
// the time `when`. False when the directory cannot be made or written, or
// the file cannot be written whole; then no file is left.
bool print_pdf_to_directory(std::string_view job, const std::string& directory, Paper paper,
                            std::time_t when);

// An anonymous file for a job's bytes, open for reading and writing and
// closed on exec; -1 on failure.
int open_pdf_spool();
// Everything written to the spool so far; nullopt when it cannot be read.
std::optional<std::string> read_pdf_spool(int fd);

}  // namespace kv
