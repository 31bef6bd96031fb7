#include "pdfprint/print_job.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>

#include "pdfprint/pdf_output.h"
#include "platform/escp_page_model.h"
#include "platform/pdf_printer_binding.h"

namespace kv {

namespace {

// One line that begins with what matters: a printer failure shows the
// last line of a print command's error output, as far as it fits.
int fail(std::FILE* err, const std::string& why) {
  std::fprintf(err, "no PDF written: %s\n", why.c_str());
  return 1;
}

// Why drawing or writing the PDF failed, by the error it left.
std::string reason(int error) {
  return error != 0 ? std::strerror(error) : "no printer font";
}

// Draws the job into `fd`; on failure, `why` says why.
std::optional<int> draw(std::string_view job, int fd, Paper paper, std::string& why) {
  errno = 0;
  const std::optional<int> pages = print_pdf_to_fd(job, fd, paper);
  if (!pages) why = reason(errno);
  return pages;
}

// The PDF goes to an anonymous file first, so that the command is started
// only for a printout that has pages, and reads a complete PDF.
int hand_to_command(const std::string& command, std::string_view job, Paper paper, std::FILE* err) {
  const int fd = ::memfd_create("kv45-pdf", 0);
  if (fd < 0) return fail(err, std::strerror(errno));
  std::string why;
  const std::optional<int> pages = draw(job, fd, paper, why);
  if (!pages) return fail(err, why);
  if (*pages == 0) return 0;
  if (::lseek(fd, 0, SEEK_SET) != 0 || ::dup2(fd, STDIN_FILENO) < 0)
    return fail(err, std::strerror(errno));
  ::close(fd);
  std::signal(SIGPIPE, SIG_DFL);
  std::fflush(err);
  ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
  return fail(err, std::string("cannot run /bin/sh: ") + std::strerror(errno));
}

bool puts_anything_on_paper(std::string_view job) {
  bool inked = false;
  escp::lay_out_pages(job,
                      [&inked](const escp::Page& page) { inked = inked || escp::has_ink(page); });
  return inked;
}

}  // namespace

std::optional<std::string> read_printout(int fd) {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      bytes.append(buffer, std::size_t(n));
      continue;
    }
    if (n == 0) return bytes;
    if (errno != EINTR) return std::nullopt;
  }
}

int print_job(const PdfPrintRequest& request, std::string_view job, Paper paper, std::FILE* err) {
  using Destination = PdfPrintRequest::Destination;
  switch (request.destination) {
    case Destination::directory:
      if (const std::string fault = pdf_target_fault({request.where, {}}); !fault.empty()) {
        std::fprintf(err, "%s\n", fault.c_str());
        return 1;
      }
      errno = 0;
      if (!print_pdf_to_directory(job, request.where, paper, std::time(nullptr)))
        return fail(err, reason(errno));
      return 0;
    case Destination::command:
      return hand_to_command(request.where, job, paper, err);
    case Destination::standard_output:
      if (!puts_anything_on_paper(job)) return 0;
      if (std::string why; !draw(job, STDOUT_FILENO, paper, why)) return fail(err, why);
      return 0;
  }
  return 1;
}

}  // namespace kv
