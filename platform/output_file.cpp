/*
 * Turns an output path into a descriptor to write to, and on commit makes the written bytes the
 * file's content. The constructor follows links until it meets something final and picks the
 * route, noted in kind_: devices and descriptors are written directly, while regular files are
 * staged in an unnamed, hidden or in-memory file. The caller writes everything to fd() and then
 * calls commit, which links, renames or copies the staged file into place. Without a commit the
 * destructor drops what was staged.
 */
#include "platform/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/atomic_file.h"

namespace kv {

namespace {

constexpr int kMaxLinks = 40;

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Nine digits at most, so that std::stoi in descriptor_named cannot overflow an int.
bool all_digits(std::string_view s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// The descriptor a name such as /dev/stdout or /dev/fd/3 stands for, or -1.
int descriptor_named(const std::string& path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"})
    if (path.rfind(prefix, 0) == 0 && all_digits(std::string_view(path).substr(prefix.size())))
      return std::stoi(path.substr(prefix.size()));
  return -1;
}

int connect_socket(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

mode_t new_file_mode() {
  // The mask can be read only by setting it, so it is put back at once; 022 gives 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void sync_directory(const std::string& path) {
  const int dir = ::open(directory_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  (void)::fsync(dir);
  ::close(dir);
}

// Gives the unnamed file `fd` the name `path`, which must be free.
int link_unnamed(int fd, const std::string& path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno != ENOENT) return errno;
  // Without /proc.
  return ::linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// A free hidden name beside `path` for the moment before the rename.
std::string hidden_name(const std::string& path, unsigned attempt) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char suffix[16];
  std::snprintf(
      suffix, sizeof suffix, "%06x",
      unsigned(now.tv_nsec ^ (unsigned(::getpid()) << 8) ^ (attempt * 2654435761u)) & 0xFFFFFFu);
  return directory_of(path) + "/." + base_of(path) + "." + suffix;
}

bool refused(int err) {
  return err == EACCES || err == EPERM || err == EROFS;
}

}  // namespace

OutputFile::OutputFile(std::string path, int standard_output) : path_(std::move(path)) {
  if (path_ == "-") {
    fd_ = standard_output;
    return;
  }
  if (path_.empty() || path_.back() == '/') fail(EISDIR);
  target_ = path_;
  for (int links = 0;; ++links) {
    // Tested before lstat and again after each link, because /dev/stdout is itself a link: the
    // open descriptor is duplicated, sharing its offset, instead of its file being opened anew.
    if (const int n = descriptor_named(target_); n >= 0) {
      fd_ = ::fcntl(n, F_DUPFD_CLOEXEC, 0);
      if (fd_ < 0) fail(errno);
      owns_fd_ = true;
      return;
    }
    struct stat st {};
    if (::lstat(target_.c_str(), &st) != 0) {
      if (errno != ENOENT) fail(errno);
      open_regular(false);
      return;
    }
    if (S_ISLNK(st.st_mode)) {
      char to[PATH_MAX];
      const ssize_t n = ::readlink(target_.c_str(), to, sizeof to);
      if (n < 0) fail(errno);
      // readlink cuts a long target without notice, so a full buffer counts as too long. Forty
      // links are followed; the next one fails, which ends a loop of links.
      if (links == kMaxLinks || std::size_t(n) == sizeof to) fail(ELOOP);
      const std::string next(to, std::size_t(n));
      // A relative target counts from the link's directory: /a/x pointing to ../b gives /a/../b.
      target_ = next.front() == '/' ? next : directory_of(target_) + "/" + next;
      continue;
    }
    if (S_ISDIR(st.st_mode)) fail(EISDIR);
    if (S_ISREG(st.st_mode)) {
      had_mode_ = true;
      mode_ = st.st_mode & 07777;
      owner_ = st.st_uid;
      group_ = st.st_gid;
      open_regular(true);
      return;
    }
    fd_ = S_ISSOCK(st.st_mode) ? connect_socket(target_)
                               : ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) fail(errno);
    owns_fd_ = true;
    return;
  }
}

void OutputFile::open_regular(bool exists) {
  // As `>` would: a file the process may not write is not replaced either.
  if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) fail(errno);
  const std::string dir = directory_of(target_);
  // In the target's own directory, since linking and renaming work only within one file system;
  // readable because copy_into_place may have to read it back.
  fd_ = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  int err = errno;
  if (fd_ < 0 && (err == EOPNOTSUPP || err == EISDIR || err == EINVAL)) {
    // A file system without unnamed files: a hidden one, removed unless renamed.
    std::string pattern = dir + "/." + base_of(target_) + ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    err = errno;
    if (fd_ >= 0) temp_path_ = pattern;
  }
  if (fd_ >= 0) {
    owns_fd_ = true;
    // A hidden file already has a name, so even for a new target it goes by rename; an unnamed one
    // can be linked straight to a free name.
    kind_ = exists || !temp_path_.empty() ? Kind::replacement : Kind::new_file;
    return;
  }
  if (exists && refused(err)) {
    open_in_place();
    return;
  }
  fail(err);
}

void OutputFile::open_in_place() {
  // Opened without O_TRUNC: the old content stays until commit, and a file that cannot be opened
  // is reported before any output is made.
  place_fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (place_fd_ < 0) fail(errno);
  fd_ = ::memfd_create("kv45-output", MFD_CLOEXEC);
  if (fd_ < 0) fail(errno);
  owns_fd_ = true;
  kind_ = Kind::in_place;
}

OutputFile::~OutputFile() {
  if (owns_fd_ && fd_ >= 0) ::close(fd_);
  if (place_fd_ >= 0) ::close(place_fd_);
  if (!committed_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
}

void OutputFile::fail(int err) const {
  throw OutputFileError(path_ + " cannot be written: " + std::strerror(err));
}

void OutputFile::commit() {
  switch (kind_) {
    case Kind::as_it_is:
      break;
    case Kind::new_file:
      name_new_file();
      break;
    case Kind::replacement:
      replace_file();
      break;
    case Kind::in_place:
      copy_into_place();
      break;
  }
  committed_ = true;
}

void OutputFile::name_new_file() {
  // Synced before it is named, so that after a crash the name does not lead to missing data.
  if (::fsync(fd_) != 0) fail(errno);
  const int err = link_unnamed(fd_, target_);
  if (err == EEXIST) {
    replace_file();  // made meanwhile: replaced as any other file
    return;
  }
  if (err != 0) fail(err);
  sync_directory(target_);
}

void OutputFile::replace_file() {
  if (had_mode_) {
    // Owner before mode, since a change of owner can clear the set-ID bits that fchmod then sets.
    // Without the right to change the owner, the group alone is tried, and its failure is
    // accepted.
    if (::fchown(fd_, owner_, group_) != 0) (void)!::fchown(fd_, uid_t(-1), group_);
    if (::fchmod(fd_, mode_) != 0) fail(errno);
  } else if (::fchmod(fd_, new_file_mode()) != 0) {
    fail(errno);
  }
  if (::fsync(fd_) != 0) fail(errno);
  if (temp_path_.empty()) {
    // linkat never overwrites, so the file first gets a hidden name and rename then swaps it in at
    // one stroke. A taken name gives EEXIST and another try, up to 100.
    int err = EEXIST;
    for (unsigned attempt = 0; err == EEXIST && attempt < 100; ++attempt) {
      const std::string name = hidden_name(target_, attempt);
      err = link_unnamed(fd_, name);
      if (err == 0) temp_path_ = name;
    }
    if (err != 0) fail(err);
  }
  if (::rename(temp_path_.c_str(), target_.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp_path_.c_str());
    temp_path_.clear();
    if (!refused(err)) fail(err);
    // A file the process may write but not replace (a sticky directory).
    place_fd_ = ::open(target_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (place_fd_ < 0) fail(errno);
    // fd_ still holds the bytes although its hidden name is gone.
    copy_into_place();
    return;
  }
  temp_path_.clear();
  sync_directory(target_);
}

void OutputFile::copy_into_place() {
  if (::ftruncate(place_fd_, 0) != 0) fail(errno);
  char buffer[65536];
  int err = 0;
  for (off_t at = 0;;) {
    // pread takes its own offset, since writing has left the descriptor's position at the end.
    const ssize_t n = ::pread(fd_, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) err = errno;
      break;
    }
    at += n;
    err = write_all(place_fd_, std::string_view(buffer, std::size_t(n)));
    if (err != 0) break;
  }
  // EINVAL means the file does not support syncing, which is no failure here.
  if (err == 0 && ::fsync(place_fd_) != 0 && errno != EINVAL) err = errno;
  if (err != 0) fail(err);
}

}  // namespace kv
