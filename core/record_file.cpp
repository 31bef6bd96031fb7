#include "core/record_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>

namespace kv {

namespace {

// What went wrong, in the words of the one line that reports it.
std::string reason(int err) {
  switch (err) {
    case EISDIR:
      return "it is a directory";
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "the file system is read-only";
    case ENOSPC:
    case EDQUOT:
      return "the disk is full";
    case ENOENT:
      return "its link or folder is missing";
    case ELOOP:
      return "its links loop";
    case ENXIO:
    case EWOULDBLOCK:
      return "it is not a regular file";
    default: {
      std::string text = std::strerror(err);
      if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
      return text;
    }
  }
}

// Opening never waits: a FIFO or a device is refused, not read.
int open_without_waiting(const std::string& name, int flags) {
  return ::open(name.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
}

// Opens the file for reading and writing, creating it when missing; tells
// whether it was created.
int open_for_writing(const std::string& name, bool& created) {
  created = false;
  const int fd = open_without_waiting(name, O_RDWR);
  if (fd >= 0 || errno != ENOENT) return fd;
  const int made = open_without_waiting(name, O_RDWR | O_CREAT | O_EXCL);
  if (made >= 0 || errno != EEXIST) {
    created = made >= 0;
    return made;
  }
  // Made meanwhile by another program, or a link to a missing file.
  return open_without_waiting(name, O_RDWR | O_CREAT);
}

std::string directory_of(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// Another copy holds its lock for one read-modify-write; a lock held longer
// than this belongs to something else.
constexpr int kLockWaitMs = 3000;
constexpr long kLockStepNs = 1'000'000;

bool read_only_data_files = false;

}  // namespace

ReadOnlyDataFiles::ReadOnlyDataFiles() : previous_(read_only_data_files) {
  read_only_data_files = true;
}

ReadOnlyDataFiles::~ReadOnlyDataFiles() {
  read_only_data_files = previous_;
}

RecordFile::RecordFile(std::string name, std::size_t record_size)
    : name_(std::move(name)), record_size_(record_size) {
  if (read_only_data_files) {
    write_refusal_ = EPERM;
    fd_ = open_without_waiting(name_, O_RDONLY);
    if (fd_ < 0 && errno == ENOENT) return;  // reads as an empty file
  } else {
    fd_ = open_for_writing(name_, created_);
  }
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    write_refusal_ = errno;
    fd_ = open_without_waiting(name_, O_RDONLY);  // readable settings still count
    // A file that is missing as well was refused its creation.
    if (fd_ < 0 && errno == ENOENT) errno = write_refusal_;
  }
  if (fd_ < 0) throw DataFileError(name_, "cannot be opened: " + reason(errno));
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw DataFileError(
        name_, std::string("cannot be opened: ") +
                   (S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file"));
  }
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RecordFile::lock() {
  if (locked_ || fd_ < 0 || write_refusal_) return;
  for (int waited = 0;; ++waited) {
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw DataFileError(name_, "cannot be written: " + reason(errno));
    if (waited * kLockStepNs >= kLockWaitMs * 1'000'000L)
      throw DataFileError(name_, "cannot be written: another program keeps it locked");
    const timespec step{0, kLockStepNs};
    ::nanosleep(&step, nullptr);
  }
  locked_ = true;
}

void RecordFile::sync() {
  if (fd_ < 0 || write_refusal_) return;
  if (::fdatasync(fd_) != 0) throw DataFileError(name_, "cannot be written: " + reason(errno));
  if (!created_) return;
  const int dir = ::open(directory_of(name_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;  // the data is safe; only a new name could be lost
  const int result = ::fsync(dir);
  const int err = errno;
  ::close(dir);
  if (result != 0) throw DataFileError(name_, "cannot be written: " + reason(err));
  created_ = false;
}

std::string RecordFile::read_bytes(off_t offset, std::size_t length) const {
  if (fd_ < 0) return {};  // a missing file, read only
  std::string r(length, '\0');
  std::size_t got = 0;
  while (got < length) {
    ssize_t k = ::pread(fd_, r.data() + got, length - got, offset + off_t(got));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) throw DataFileError(name_, "cannot be read: " + reason(errno));
    if (k == 0) break;
    got += std::size_t(k);
  }
  r.resize(got);
  return r;
}

std::string RecordFile::read(int n, bool* past_end) const {
  std::string r = read_bytes(off_t(n - 1) * off_t(record_size_), record_size_);
  if (past_end) *past_end = r.empty();
  r.resize(record_size_, '\0');
  return r;
}

void RecordFile::write(int n, std::string_view bytes) {
  write_records(n, bytes.substr(0, record_size_));
}

void RecordFile::write_records(int first, std::string_view bytes) {
  std::string whole(bytes);
  whole.resize(
      std::max<std::size_t>(1, (whole.size() + record_size_ - 1) / record_size_) * record_size_,
      '\0');
  const off_t offset = off_t(first - 1) * off_t(record_size_);
  if (write_refusal_) throw DataFileError(name_, "cannot be written: " + reason(write_refusal_));
  lock();
  const off_t old_size = size();
  // An empty file may have been created by a read, its name not yet synced.
  if (old_size == 0) created_ = true;
  const std::string old =
      offset < old_size
          ? read_bytes(offset, std::size_t(std::min<off_t>(off_t(whole.size()), old_size - offset)))
          : std::string();
  if (const int err = write_at(offset, whole); err != 0) {
    // A failed write leaves the file as it was: the old bytes go back and a
    // file that grew is cut to its old length, so no record is left half written.
    write_at(offset, old);
    if (::ftruncate(fd_, old_size) != 0) {
      // Nothing more can be done: the bytes it had are back in place.
    }
    throw DataFileError(name_, "cannot be written: " + reason(err));
  }
}

int RecordFile::records() const {
  return int((size() + off_t(record_size_) - 1) / off_t(record_size_));
}

off_t RecordFile::size() const {
  if (fd_ < 0) return 0;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) throw DataFileError(name_, "cannot be read: " + reason(errno));
  return st.st_size;
}

int RecordFile::write_at(off_t offset, std::string_view bytes) {
  std::size_t put = 0;
  while (put < bytes.size()) {
    ssize_t k = ::pwrite(fd_, bytes.data() + put, bytes.size() - put, offset + off_t(put));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) return errno;
    if (k == 0) return EIO;
    put += std::size_t(k);
  }
  return 0;
}

std::string fit_field(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

}  // namespace kv
