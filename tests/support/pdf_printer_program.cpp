/*
 * Runs the PDF printer program with its standard streams on memory files. Unlike pipes, these
 * cannot fill up and block the child while the parent waits. run_pdf_printer prepares files and
 * arguments, forks, waits for the child to end and only then reads its output back.
 */
#include "support/pdf_printer_program.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#ifndef KV_PDF_PRINTER
#error "KV_PDF_PRINTER names the PDF printer program"
#endif

namespace kv::test {

namespace {

int memory_file(std::string_view bytes) {
  // Close-on-exec drops this descriptor in the program, while the copies made by dup2 stay open.
  const int fd = ::memfd_create("pdf-printer-test", MFD_CLOEXEC);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()) ||
      ::lseek(fd, 0, SEEK_SET) != 0)
    throw std::runtime_error("cannot make a memory file");
  return fd;
}

// The child shares the file offset and leaves it at the end of its output, hence the rewind. The
// descriptor is closed here, so it can be read only once.
std::string contents(int fd) {
  std::string bytes;
  char buf[65536];
  ssize_t n;
  ::lseek(fd, 0, SEEK_SET);
  while ((n = ::read(fd, buf, sizeof buf)) > 0) bytes.append(buf, std::size_t(n));
  ::close(fd);
  return bytes;
}

}  // namespace

std::string pdf_printer_path() {
  return KV_PDF_PRINTER;
}

PdfPrinterRun run_pdf_printer(const std::vector<std::string>& args, std::string_view input,
                              const std::string& paper) {
  const int in = memory_file(input), out = memory_file(""), err = memory_file("");
  std::vector<std::string> words{pdf_printer_path()};
  words.insert(words.end(), args.begin(), args.end());
  // These pointers lead into the strings of words, which must not change until execv has run.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in, STDIN_FILENO);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    if (paper.empty())
      ::unsetenv("KV45_PAPER");
    else
      ::setenv("KV45_PAPER", paper.c_str(), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(in);
  PdfPrinterRun run;
  // The run keeps its status of -1 when fork or waitpid fails; 127 can mean that execv failed.
  int status = 0;
  if (pid > 0 && ::waitpid(pid, &status, 0) == pid)
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = contents(out);
  run.err = contents(err);
  return run;
}

}  // namespace kv::test
