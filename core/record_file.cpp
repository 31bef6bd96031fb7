#include "core/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace kv {

namespace {

std::string reason(int err) {
  return std::strerror(err);
}

}  // namespace

RecordFile::RecordFile(std::string name, std::size_t record_size)
    : name_(std::move(name)), record_size_(record_size) {
  fd_ = ::open(name_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) {
    write_refusal_ = errno;
    fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);  // readable settings still count
  }
  if (fd_ < 0) throw DataFileError(name_, "cannot be opened or created: " + reason(errno));
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string RecordFile::read(int n, bool* past_end) const {
  std::string r(record_size_, '\0');
  const off_t offset = off_t(n - 1) * off_t(record_size_);
  std::size_t got = 0;
  while (got < record_size_) {
    ssize_t k = ::pread(fd_, r.data() + got, record_size_ - got, offset + off_t(got));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) throw DataFileError(name_, "cannot be read: " + reason(errno));
    if (k == 0) break;
    got += std::size_t(k);
  }
  if (past_end) *past_end = got == 0;
  return r;
}

void RecordFile::write(int n, std::string_view bytes) {
  if (write_refusal_) throw DataFileError(name_, "cannot be written: " + reason(write_refusal_));
  std::string r(bytes.substr(0, record_size_));
  r.resize(record_size_, '\0');
  const off_t offset = off_t(n - 1) * off_t(record_size_);
  std::size_t put = 0;
  while (put < record_size_) {
    ssize_t k = ::pwrite(fd_, r.data() + put, record_size_ - put, offset + off_t(put));
    if (k < 0 && errno == EINTR) continue;
    if (k < 0) throw DataFileError(name_, "cannot be written: " + reason(errno));
    put += std::size_t(k);
  }
}

double leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string digits;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) digits += text[i++];
  bool any = false, point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits += c;
      any = true;
    } else if (c == '.' && !point) {
      digits += c;
      point = true;
    } else {
      break;
    }
  }
  if (!any) return 0;
  return std::strtod(digits.c_str(), nullptr);
}

std::string fit_field(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

}  // namespace kv
