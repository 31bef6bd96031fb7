#pragma once
// The terminal's way out and back in on signals. Ctrl-C, SIGTERM and SIGHUP
// give the terminal back and end the program by that signal; Ctrl-Z gives it back
// and suspends, and taking it again on resume; a crash gives it back before
// the crash runs its course; normal exit (atexit) gives it back too. The
// handlers use only async-signal-safe calls on strings prepared beforehand.
// Resizes and resumes reach the main loop through a self-pipe.

#include <termios.h>

#include <string_view>

namespace kv::terminal_signals {

// Prepares the handlers: the user's mode and the program's mode, the output
// that takes the terminal over and the one that gives it back (each at most
// 255 bytes); installs them. Returns false when the self-pipe cannot be made.
bool install(const termios& user_mode, const termios& program_mode, std::string_view take_output,
             std::string_view give_back_output);
// Removes the handlers (the terminal as it is).
void uninstall();

// Called first when a signal ends the program (it must be async-signal-safe),
// so that what the program has started can be stopped with it.
void set_end_hook(void (*hook)());

// Puts the terminal into the program's mode; with `announce` also writes the
// take-over output (a new screen), else the screen is kept as it is. In the
// background, it is taken (with the output) once the program is in the foreground.
bool take(bool announce);
// Gives the terminal back (idempotent; async-signal-safe).
void give_back();
bool taken();
// Taken and the program in the foreground: it may read and draw. (In the
// background, reading would stop it and drawing would land on the shell's screen.)
bool owned();
// After a resume: takes the terminal again if it was given back for the
// suspension and the program is in the foreground. True when it was taken.
bool retake_after_resume();

// Takes the terminal if that waits for the program to be in the foreground
// and it is now (`fg` of a job running in the background sends no signal).
// True when it was taken now.
bool retake_in_foreground();

// Around a program switch: the signals that end or suspend the program wait
// (blocked, which survives exec) until the started program has installed its
// handlers and calls release_held_signals(); a failed switch releases them too.
void hold_signals_for_switch();
void release_held_signals();

// The read end of the self-pipe: readable when take_events() has news.
int wake_fd();

struct Events {
  bool resized = false;
  bool resumed = false;
};
Events take_events();

}  // namespace kv::terminal_signals
