#pragma once
// Files of fixed-length records in the current directory, numbered from 1.
// Opening a missing file creates it empty; a record beyond the end reads as
// zero bytes; writing a record extends the file; bytes beyond it stay. A
// write that fails leaves the file as it was.
//
// Two copies of the program may run in one directory: every change is made
// under a short lock on the file (lock(), taken by every write and by update,
// held until the RecordFile is closed), so a read-modify-write never works
// from bytes the other copy has changed meanwhile. Readers take no lock.

#include <sys/types.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace kv {

// A data file that cannot be created, read or written.
class DataFileError : public std::runtime_error {
 public:
  DataFileError(const std::string& file, const std::string& reason)
      : std::runtime_error(file + " " + reason), file_(file) {}
  const std::string& file() const { return file_; }

 private:
  std::string file_;
};

class RecordFile {
 public:
  RecordFile(std::string name, std::size_t record_size);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Record n (from 1); zero bytes where the file ends before it. *past_end is
  // set when the record starts at or beyond the end of the file.
  std::string read(int n, bool* past_end = nullptr) const;
  // Writes record n whole (cut or padded with zero bytes to the record size).
  void write(int n, std::string_view bytes);
  // Writes consecutive records from record `first` on, the last one padded
  // with zero bytes to the record size.
  void write_records(int first, std::string_view bytes);
  // How many records the file holds, a short last one included.
  int records() const;
  // Reads record n, lets `change` edit it, writes it back whole, all under
  // the lock.
  template <class F>
  void update(int n, F change) {
    lock();
    std::string r = read(n);
    change(r);
    write(n, r);
  }

  // Locks the file against changes by other programs until it is closed;
  // what is read from now on stays as read. Waits a short while for a lock
  // another program holds, then throws DataFileError. Taken once; a file
  // opened for reading only is not locked (its writes fail anyway).
  void lock();
  // Makes what was written so far survive a power cut: the data, and the
  // directory entry of a file that was created or empty before this
  // RecordFile wrote it. Throws DataFileError.
  void sync();

  const std::string& name() const { return name_; }
  std::size_t record_size() const { return record_size_; }

 private:
  off_t size() const;
  std::string read_bytes(off_t offset, std::size_t length) const;
  std::string name_;
  std::size_t record_size_;
  int fd_ = -1;
  // Writes all of bytes at offset; 0, or the errno value of the failure.
  int write_at(off_t offset, std::string_view bytes);

  int write_refusal_ = 0;  // why the file is open for reading only (an errno value)
  bool locked_ = false;
  bool created_ = false;  // created, or empty before the first write: its name is synced too
};

// While one lives, data files are only read: a missing file reads as empty
// and is not created, and a write throws DataFileError. For the command-line
// reports, which leave the directory as they found it.
class ReadOnlyDataFiles {
 public:
  ReadOnlyDataFiles();
  ~ReadOnlyDataFiles();
  ReadOnlyDataFiles(const ReadOnlyDataFiles&) = delete;
  ReadOnlyDataFiles& operator=(const ReadOnlyDataFiles&) = delete;

 private:
  bool previous_;
};

// Text cut or padded with spaces to `width`.
std::string fit_field(std::string_view text, std::size_t width);

}  // namespace kv
