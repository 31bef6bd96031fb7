#pragma once
// The host devices behind LPT1: to LPT3:. KV45_LPTn names a file or device
// (opened for appending) or, starting with '|', a command run by /bin/sh that
// reads the bytes on its standard input; unset, LPTn.PRN in the current
// directory. A failure to open or write, a broken pipe, a command that exits
// non-zero, or a write that makes no progress for 10 seconds is a failure.
// "pdf:DIR" and "pdf:|COMMAND" make the port a PDF printer
// (platform/pdf_printer.h): the job's bytes go to a spool file, and its end
// renders them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pdf_printer.h"

namespace kv {

class PrinterDevices {
 public:
  PrinterDevices();
  ~PrinterDevices();
  PrinterDevices(const PrinterDevices&) = delete;
  PrinterDevices& operator=(const PrinterDevices&) = delete;

  // Opens the port's device on first use. False on failure; the device is
  // then closed, and the next send opens it anew.
  bool send(int port, std::string_view bytes);
  // Closes the port's device; for a command, waits for it and checks how it
  // ended. False on failure. Nothing open counts as success.
  bool finish(int port);

  // The binding of a port: the KV45_LPTn value, or LPTn.PRN.
  static std::string binding(int port);

  // Keeps open devices open across exec; a program started by exec takes them
  // over with adopt_inherited().
  void keep_across_exec();
  void adopt_inherited();
  // Whether the port's device is open (a job begun, or one taken over).
  bool is_open(int port) const;

  // For tests: the no-progress limit.
  void set_stall_limit_ms(int ms) { stall_limit_ms_ = ms; }

 private:
  struct Device {
    int fd = -1;
    int pid = -1;                  // the print command, when the binding is one
    std::optional<PdfTarget> pdf;  // a PDF printer's target; fd is the job's spool
  };
  bool open_device(int port, Device& d);
  bool start_command(const std::string& command, Device& d);
  bool write_all(Device& d, std::string_view bytes);
  // Ends the job normally: false when closing fails or the command fails.
  bool close_device(Device& d);
  // Drops a failed job: closes the device and stops its command.
  void abandon_device(Device& d);
  void adopt(Device& d, std::string_view handover);
  // Renders a PDF printer's job and delivers the file.
  bool finish_pdf_job(Device& d);

  Device devices_[3];
  int stall_limit_ms_ = 10000;
};

}  // namespace kv
