#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/descriptor_write.h"

namespace kv {

namespace {

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string base_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

AtomicFile::AtomicFile(std::string path) : path_(std::move(path)) {
  if (path_.empty() || path_.back() == '/') fail("is not a file name", EISDIR);
  std::string pattern = directory_of(path_) + "/." + base_of(path_) + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) fail("cannot be written", errno);
  temp_path_ = name.data();
}

AtomicFile::~AtomicFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temp_path_.empty()) ::unlink(temp_path_.c_str());
}

void AtomicFile::fail(const std::string& what, int err) {
  throw AtomicFileError(path_ + " " + what + ": " + std::strerror(err));
}

void AtomicFile::write(std::string_view bytes) {
  if (const int err = write_all(fd_, bytes); err != 0) fail("cannot be written", err);
}

void AtomicFile::commit() {
  if (::fchmod(fd_, new_file_mode()) != 0) fail("cannot be written", errno);
  if (::fsync(fd_) != 0) fail("cannot be written", errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) fail("cannot be written", errno);
  if (::rename(temp_path_.c_str(), path_.c_str()) != 0) fail("cannot be written", errno);
  committed_ = true;
  // The new name lasts once the directory is synced too.
  const int dir = ::open(directory_of(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    (void)::fsync(dir);
    ::close(dir);
  }
}

}  // namespace kv
