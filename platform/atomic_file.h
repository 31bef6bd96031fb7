#pragma once
// A file that appears whole or not at all: written under a temporary name in
// its own directory, synced, then renamed over the path.

#include <stdexcept>
#include <string>
#include <string_view>

namespace kv {

struct AtomicFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AtomicFile {
 public:
  // Creates the temporary file; throws AtomicFileError.
  explicit AtomicFile(std::string path);
  // Removes the temporary file unless committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The temporary file, open for writing.
  int fd() const { return fd_; }
  void write(std::string_view bytes);
  // Syncs the file, gives it the mode a new file gets and names it; throws
  // AtomicFileError (the path then stays as it was).
  void commit();

 private:
  [[noreturn]] void fail(const std::string& what, int err);

  std::string path_;
  std::string temp_path_;
  int fd_ = -1;
  bool committed_ = false;
};

}  // namespace kv
