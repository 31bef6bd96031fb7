#pragma once
// The bytes of a report on their way out: made into a buffer and passed on
// in large pieces, so that no report is held whole, however long.

#include <functional>
#include <string>
#include <string_view>

namespace kv {

// Passing a piece on failed: the errno value.
struct StreamWriteError {
  int error;
};

class ReportStream {
 public:
  // `send` passes a piece on and returns 0 or the errno value of a failure.
  explicit ReportStream(std::function<int(std::string_view)> send) : send_(std::move(send)) {}

  // Where the report's bytes are appended.
  std::string& text() { return buffer_; }
  void put(std::string_view bytes) {
    buffer_.append(bytes);
    piece_done();
  }
  // Passes the buffer on once it is large: after each record of a report.
  void piece_done() {
    if (buffer_.size() >= kPiece) pass_on();
  }
  // Passes on what is left. Throws StreamWriteError.
  void pass_on() {
    if (buffer_.empty()) return;
    const int err = send_(buffer_);
    buffer_.clear();
    if (err != 0) throw StreamWriteError{err};
  }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;
  std::function<int(std::string_view)> send_;
  std::string buffer_;
};

}  // namespace kv
