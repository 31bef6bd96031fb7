#pragma once
// The guard of a print job that goes to a command: a small process of its
// own that holds a second writing end of the command's input, so that the
// command sees the end of its input only when the program has said that the
// job is complete. When the program ends the job any other way (gives it up,
// fails it, or dies by any signal, SIGKILL included, which closes the control
// pipe), the guard stops the command's process group with SIGTERM, then
// SIGKILL, while the input is still open, and lets go of it only once the
// command has gone. So a job cut short never reaches its command as a clean
// end of input.

namespace kv {

// Starts the guard of the job whose input `data_fd` writes and whose command
// (and process group) is `command`, as a grandchild so that nobody has to
// reap it. Returns the writing end of its control pipe (close-on-exec), or -1.
int start_guard(int data_fd, int command);

// Tells the guard that the job is complete; closing the control pipe after
// it lets the command's input end. Closing it without this stops the command.
void tell_job_ended(int guard_fd);

}  // namespace kv
