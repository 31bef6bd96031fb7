#pragma once
// The file a report is written to, as users expect of `-o FILE`:
// - "-" is standard output, and a descriptor's name (/dev/stdout,
//   /dev/fd/N, /proc/self/fd/N) that very descriptor, written as it is;
// - a device, FIFO or socket is opened and written as it is;
// - a symbolic link writes its target;
// - a regular file is replaced whole or not at all: the bytes go to an
//   unnamed file in its directory, which takes the name only on commit,
//   with the mode (and, where the process may, the owner and group) of the
//   file it replaces; nothing is left behind when the process ends first;
// - a writable file in a directory the process cannot write is written in
//   place, once the whole output is ready.

#include <stdexcept>
#include <string>

namespace kv {

struct OutputFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class OutputFile {
 public:
  // Opens the output; `standard_output` is the descriptor "-" names.
  // Throws OutputFileError ("PATH cannot be written: why").
  OutputFile(std::string path, int standard_output);
  // An output not committed is dropped where it can be: a replacement never
  // takes the name.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Where the bytes go now.
  int fd() const { return fd_; }
  // The output is whole: the replacement takes the name, or the file
  // written in place gets the bytes. Throws OutputFileError.
  void commit();

 private:
  enum class Kind { as_it_is, replacement, new_file, in_place };

  void open_regular(bool exists);
  void open_in_place();
  void name_new_file();
  void replace_file();
  void copy_into_place();
  [[noreturn]] void fail(int err) const;

  std::string path_;    // as given, for messages
  std::string target_;  // the file the bytes are for, links followed
  Kind kind_ = Kind::as_it_is;
  int fd_ = -1;
  bool owns_fd_ = false;
  int place_fd_ = -1;      // the file written in place
  std::string temp_path_;  // a named temporary file, where unnamed ones are not had
  bool had_mode_ = false;
  unsigned mode_ = 0;
  unsigned owner_ = 0, group_ = 0;
  bool committed_ = false;
};

}  // namespace kv
