#pragma once
// The host devices behind LPT1: to LPT3:. KV45_LPTn names a file or device
// (opened for appending) or, starting with '|', a command run by /bin/sh that
// reads the bytes on its standard input; unset, LPTn.PRN in the current
// directory. A failure to open or write, a broken pipe, a command that exits
// non-zero, or a write that makes no progress for 10 seconds is a failure;
// so is a command still running after its whole job was written whose pipe
// holds bytes it has not read for 10 seconds. A command's standard error is
// kept aside (never on the terminal): the last line of it tells why its job
// failed.
// "pdf:DIR" and "pdf:|COMMAND" make the port a PDF printer
// (platform/pdf_printer_binding.h): its print command is the PDF printer
// program, which makes no file of a job given up or never ended.
//
// Writes never block: the bytes a device has not taken yet wait in a queue and
// go out as it takes them. Every wait (for a device to take more, for a
// command to end) goes through a Waiter, so that the program can read keys
// meanwhile and cut the wait short. A command still running a short while
// after it has read its whole job and its end has the job; it is left to
// finish on its own and reaped later, also by the program started by exec.
// A job given up or failed stops its command's process group (SIGTERM) before
// the command's input is closed, so that a spooler cancels the job instead of
// printing what it got. Every job of a command has a guard, a small process
// that holds a second writing end of the command's input until the program
// tells it the job is complete; when the program ends any other way (SIGKILL
// included), the guard stops the command first, so a
// job cut short never reaches its command as a clean end of input. A job
// still open when the program ends is given up.

#include <poll.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf_printer_binding.h"

namespace kv {

class PrinterDevices {
 public:
  // Waits up to timeout_ms for `p` (p.revents set; a negative p.fd: for the
  // time only). True when the wait must end now: the user interrupted it.
  using Waiter = std::function<bool(pollfd& p, int timeout_ms)>;

  PrinterDevices();
  ~PrinterDevices();
  PrinterDevices(const PrinterDevices&) = delete;
  PrinterDevices& operator=(const PrinterDevices&) = delete;

  // How waits pass; by default they just poll the descriptor.
  void set_waiter(Waiter waiter);

  // Queues the bytes, opening the port's device on first use, and writes what
  // the device takes; waits while more than kBacklog bytes wait. False on
  // failure; the device is then closed, and the next send opens it anew. An
  // interrupted wait returns true with the bytes still queued.
  bool send(int port, std::string_view bytes);
  // Ends the job: waits until the device has taken every byte, closes it and,
  // for a command, waits a short while for how it ends; one still running
  // then counts as done. False on failure. Nothing open counts as success. An
  // interrupted wait gives the job up (see give_up) and returns true.
  bool finish(int port);
  // Ends the job at once: the bytes the device has not taken yet are dropped,
  // nothing is waited for, and a command still running is stopped.
  void give_up(int port);
  // Why the port's last job failed: the last line of its command's error
  // output, or "" (no command, or it said nothing). Cleared by the next job.
  std::string failure_reason(int port) const;
  // Stops the commands of every job not yet finished, of every instance, as
  // an ending signal's handler must (async-signal-safe); nothing is reaped.
  static void stop_unfinished_jobs_now();

  // Reaps the commands left running that have ended since.
  void reap();
  // Descriptors that become readable when a command left running ends, for a
  // wait that should wake then to reap it.
  std::vector<int> lingering_fds() const;

  // The binding of a port: the KV45_LPTn value, or LPTn.PRN.
  static std::string binding(int port);

  // Keeps open devices open across exec (their queued bytes written first),
  // and hands over the commands left running; a program started by exec
  // takes them over with adopt_inherited().
  void keep_across_exec();
  void adopt_inherited();
  // Whether the port's device is open (a job begun, or one taken over).
  bool is_open(int port) const;

  // Bytes that may wait in a port's queue before send waits for the device.
  static constexpr std::size_t kBacklog = 4096;

  // For tests: the no-progress limit, and how long a command that has its job
  // is waited for.
  void set_stall_limit_ms(int ms) { stall_limit_ms_ = ms; }
  void set_exit_wait_ms(int ms) { exit_wait_ms_ = ms; }

 private:
  enum class Progress { done, interrupted, failed };
  struct Device {
    int fd = -1;
    int pid = -1;                  // the print command, when the binding is one
    int err_fd = -1;               // where the command's standard error goes
    int guard_fd = -1;             // tells the job's guard that the job is complete
    std::optional<PdfTarget> pdf;  // a PDF printer's target; pid is the PDF printer
    std::string pending;           // bytes the device has not taken yet
    int64_t last_progress_ms = 0;
    std::string failure_reason;  // of the last job that failed
  };
  struct Lingering {
    int pid;
    int pidfd;  // -1 without process descriptors
  };
  bool open_device(int port, Device& d);
  bool start_command(const std::string& command, Device& d);
  // Writes the queue until at most `keep` bytes wait.
  Progress write_pending(Device& d, std::size_t keep);
  // Waits while the command runs with bytes of its job unread in its pipe.
  Progress wait_until_read(Device& d);
  // Ends a command that has received its job: false when it ends badly
  // within the exit wait; one still running is left to finish.
  bool wait_for_command(int pid);
  void linger(int pid);
  // Writes the rest of the job, closes the device and waits for its command.
  bool end_job(Device& d);
  void give_up_device(Device& d);
  // Closes the control pipe of the job's guard without the word that the job
  // is complete: the guard stops the command before its input ends.
  void release_guard(Device& d);
  // Drops a failed job: stops its command, closes the device and keeps the
  // command's reason.
  void abandon_device(Device& d);
  // The job's command is gone or given up: its error output is closed and
  // it is no longer stopped by stop_unfinished_jobs_now.
  void end_command(Device& d);
  void adopt(Device& d, std::string_view handover);
  void adopt_lingering(std::string_view pids);

  Device devices_[3];
  std::vector<Lingering> lingering_;
  Waiter waiter_;
  int stall_limit_ms_ = 10000;
  int exit_wait_ms_ = 10000;
};

}  // namespace kv
