#include "ui/print_channel.h"

#include "ui/console.h"

namespace kv {

namespace {

constexpr std::size_t kBufferLimit = 16384;

}  // namespace

PrintChannel::~PrintChannel() {
  if (!buffer_.empty()) host_.printer_send(port_, buffer_);
}

void PrintChannel::put(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferLimit) flush();
}

void PrintChannel::flush() {
  if (buffer_.empty()) return;
  if (wait_guard_) wait_guard_();
  std::string out;
  out.swap(buffer_);
  if (!host_.printer_send(port_, out)) fail();
}

void PrintChannel::fail() {
  throw PrinterFailure{host_.printer_failure_reason(port_)};
}

void PrintChannel::open() {
  if (!host_.printer_send(port_, {})) fail();
}

void PrintChannel::finish() {
  flush();
  if (!host_.printer_finish(port_)) fail();
  // A finish cut short by F10 has given the rest up and left the key queued.
  if (wait_guard_) wait_guard_();
}

void PrintChannel::give_up() {
  reset();
  host_.printer_give_up(port_);
}

void PrintChannel::control(std::string_view bytes) {
  put(bytes);
}

// Text never carries printer commands: a control byte in it (a stored name,
// a preparer line) prints as a space, so it can neither send a command nor
// break the page. Bytes 0x80-0xFF are the printer's graphics and stay.
void PrintChannel::text(std::string_view text) {
  std::string printable(text);
  for (char& c : printable)
    if (uint8_t(c) < 0x20 || uint8_t(c) == 0x7F) c = ' ';
  put(printable);
  column_ += int(text.size());
}

void PrintChannel::number(long value) {
  text(number_text(value));
}
void PrintChannel::number(float value) {
  text(number_text(value));
}

void PrintChannel::tab(int col) {
  if (column_ > col) line_end();
  if (column_ < col) text(std::string(std::size_t(col - column_), ' '));
}

void PrintChannel::line_end() {
  put("\r\n");
  column_ = 1;
}

void PrintChannel::form_feed() {
  put("\f");
}

}  // namespace kv
