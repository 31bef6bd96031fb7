#pragma once
// The output channel to the printer port: bytes go out as they are sent, a
// line end is CR LF, and the print column counts printed characters only.

#include <functional>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace kv {

// Thrown when the printer fails while a job sends to it; `reason` is the
// device's own word on it (a print command's last line of error output), or "".
struct PrinterFailure {
  std::string reason;
};

class PrintChannel {
 public:
  explicit PrintChannel(Host& host) : host_(host) {}
  ~PrintChannel();

  void set_port(int port) { port_ = (port >= 1 && port <= 3) ? port : 1; }
  int port() const { return port_; }

  // Control sequences: sent as they are, the column does not move.
  void control(std::string_view bytes);
  // Printed characters; control bytes in them print as spaces.
  void text(std::string_view text);
  void number(long value);
  void number(float value);
  // Spaces up to column n; a new line first when already past it.
  void tab(int col);
  void line_end();
  void line(std::string_view text = {}) {
    this->text(text);
    line_end();
  }
  // Character 12; the column does not move.
  void form_feed();
  int column() const { return column_; }
  // Opens the port's device now, so that a printer that cannot be reached
  // fails before anything is sent: throws PrinterFailure.
  void open();
  // Sends what is buffered and ends the job at the device.
  void finish();
  // Sends what is buffered.
  void flush();
  // Ends the job at once (after F10): what is buffered and what the device
  // has not taken yet are given up.
  void give_up();
  // Called before every send that may wait for the printer and after the
  // job's end, so that F10 typed meanwhile leaves the job at once (it throws).
  void set_wait_guard(std::function<void()> guard) { wait_guard_ = std::move(guard); }

  // Drops what is buffered and starts at column 1: a job starting again.
  void reset() {
    buffer_.clear();
    column_ = 1;
  }

 private:
  void put(std::string_view bytes);
  [[noreturn]] void fail();

  Host& host_;
  int port_ = 1;
  int column_ = 1;
  std::string buffer_;
  std::function<void()> wait_guard_;
};

}  // namespace kv
