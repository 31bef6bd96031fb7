/*
 * Carries a print job's PDF to its destination while the renderer produces it. print_pdf_to_fd
 * gives render_pdf a callback that writes each piece to a descriptor, and print_pdf_to_directory
 * runs the same path on the descriptor of a PendingFile. Only when the page count comes back and
 * is not zero is that file published under its final name; otherwise its destructor discards it.
 */
#include "pdfprint/pdf_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/descriptor_write.h"
#include "platform/pdf_printer_binding.h"

namespace kv {

namespace {

std::string time_stamp(std::time_t when) {
  std::tm local{};
  char text[32];
  if (!::localtime_r(&when, &local) ||
      std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local) == 0)
    return "00000000-000000";
  return text;
}

// A new file in a directory that gets its name only once it is complete: an
// unnamed file where the file system has them, else a hidden temporary one.
class PendingFile {
 public:
  explicit PendingFile(const std::string& directory) : directory_(directory) {
    fd_ = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd_ >= 0) return;
    temp_path_ = directory + "/.KV45-XXXXXX.part";
    // The 5 is the length of ".part", the ending mkostemps must leave alone after the six X it
    // fills in.
    fd_ = ::mkostemps(temp_path_.data(), 5, O_CLOEXEC);
    if (fd_ < 0) temp_path_.clear();
  }
  // The temporary name goes even after a successful publish: link gave the same file a second
  // name, and that one stays.
  ~PendingFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_path_.empty()) ::unlink(temp_path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int fd() const { return fd_; }

  // Syncs the file and names it `stem`-N.pdf with the first N not taken.
  bool publish(const std::string& stem) {
    if (::fsync(fd_) != 0) return false;
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    // Linking to a taken name fails with EEXIST instead of replacing it, so jobs of the same
    // second cannot overwrite each other: with -1 and -2 present, the third try makes -3.
    for (int n = 1; n < 100000; ++n) {
      const std::string path = stem + "-" + std::to_string(n) + ".pdf";
      const int r = temp_path_.empty() ? ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(),
                                                  AT_SYMLINK_FOLLOW)
                                       : ::link(temp_path_.c_str(), path.c_str());
      if (r == 0) {
        sync_directory();
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

 private:
  void sync_directory() const {
    const int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
  }

  std::string directory_;
  std::string temp_path_;
  int fd_ = -1;
};

}  // namespace

std::optional<int> print_pdf_to_fd(std::string_view job, int fd, Paper paper) {
  int write_error = 0;
  const std::optional<int> pages = render_pdf(job, paper, [&](std::string_view bytes) {
    write_error = write_all(fd, bytes);
    return write_error == 0;
  });
  // Set after render_pdf returns because its closing calls may change errno; write_error is still
  // 0 when only the drawing failed.
  if (!pages) errno = write_error;
  return pages;
}

bool print_pdf_to_directory(std::string_view job, const std::string& directory, Paper paper,
                            std::time_t when) {
  if (!pdf_target_ready({directory, {}})) return false;
  PendingFile file(directory);
  if (file.fd() < 0) return false;
  const std::optional<int> pages = print_pdf_to_fd(job, file.fd(), paper);
  if (!pages) return false;
  if (*pages == 0) return true;  // nothing on paper, nothing to keep
  return file.publish(directory + "/KV45-" + time_stamp(when));
}

}  // namespace kv
