/*
 * Runs TerminalHost on pseudo-terminals and checks the bytes it writes, the input it decodes and
 * the terminal modes it leaves. The usual shape is a Pty, then an inner scope where OnPty points
 * descriptors 0 and 1 at its terminal side and a host lives, then expectations on values saved
 * from that scope. Destruction order matters: the host ends while the descriptors still lead to
 * the pty, then OnPty restores them, then the Pty closes. Environment variables and descriptors
 * belong to the whole process, so small guards put them back, and the tests where a host dies by a
 * signal run it in a forked child.
 */
#include "platform/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/program_switch.h"
#include "support/child_processes.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

// A pseudo-terminal; the test plays the terminal on its controller side.
struct Pty {
  // Owned by this object and closed by its destructor, which is why a Pty is handed around by
  // reference.
  int master = -1;
  std::string slave_name;

  Pty() {
    // O_NOCTTY keeps the pty from becoming the test process's own controlling terminal, so control
    // keys typed into it do not signal the test run.
    master = posix_openpt(O_RDWR | O_NOCTTY);
    // The terminal side cannot be opened before grantpt and unlockpt, and without a pty no test
    // below means anything, hence the abort.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) std::abort();
    slave_name = ptsname(master);
    resize(kRows, kCols);
  }
  ~Pty() { close(master); }
  void resize(int rows, int cols) const {
    // The two zeros are the size in pixels, which is left unstated.
    winsize ws{uint16_t(rows), uint16_t(cols), 0, 0};
    ioctl(master, TIOCSWINSZ, &ws);
  }
  // Asked through the controller side, which on Linux reports the terminal side's settings, so it
  // also works after the program on the other side has ended.
  termios mode() const {
    termios t{};
    tcgetattr(master, &t);
    return t;
  }
  // The `!` is there because a plain cast to void does not silence GCC's unused-result warning for
  // write.
  void type(const std::string& s) const { (void)!write(master, s.data(), s.size()); }
  // What the program wrote, until `until` shows up or a quiet pause.
  std::string read(const std::string& until = {}, int quiet_ms = 100) const {
    std::string out;
    // An overall limit: if `until` never comes, the caller gets what did arrive and its
    // expectation fails, instead of the test hanging.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < give_up) {
      pollfd p{master, POLLIN, 0};
      // Once `until` has been seen the timeout drops to 0, so only output already waiting is still
      // collected. Before that, or with no `until`, each wait lasts up to quiet_ms.
      if (poll(&p, 1, until.empty() || out.find(until) == std::string::npos ? quiet_ms : 0) <= 0) {
        // Silence ends the read only if there is nothing left to wait for. With `until` still
        // missing, the loop goes round again up to the limit.
        if (until.empty() || out.find(until) != std::string::npos) break;
        continue;
      }
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      // On Linux this read fails once the last descriptor of the terminal side is closed, as when
      // a child has ended.
      if (n <= 0) break;
      out.append(buf, std::size_t(n));
    }
    return out;
  }
};

// Standard input and output moved onto the pty's terminal side for a while.
// Test failures would print into the pty, so tests check after it ends.
struct OnPty {
  // Member initialisers run before the constructor's body, so these duplicate the original
  // descriptors, not the pty.
  int saved_in = dup(STDIN_FILENO), saved_out = dup(STDOUT_FILENO);
  explicit OnPty(const Pty& pty) {
    const int slave = open(pty.slave_name.c_str(), O_RDWR | O_NOCTTY);
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    // Descriptors 0 and 1 keep the terminal side open from here on.
    close(slave);
  }
  ~OnPty() {
    dup2(saved_in, STDIN_FILENO);
    dup2(saved_out, STDOUT_FILENO);
    close(saved_in);
    close(saved_out);
  }
};

// A blank screen with a nine-letter title in columns 35 to 43 of row 11, counted from 0. The title
// is the marker by which tests know that a frame has been drawn that far.
ScreenImage sample_image() {
  ScreenImage img;
  for (auto& row : img.cells) row.fill(Cell{' ', 7, 1, false});
  const std::string title = "KESTRAVIA";
  for (std::size_t i = 0; i < title.size(); ++i)
    img.cells[11][35 + i] = Cell{uint8_t(title[i]), 14, 1, false};
  return img;
}

bool cooked(const termios& t) {
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

// The host refuses a terminal of no known type: the pseudo-terminals here
// are xterms, whatever the tests were started from.
const bool kXterm = [] {
  setenv("TERM", "xterm-256color", 1);
  unsetenv("COLORTERM");
  return true;
}();

// Shows the cursor again; its counterpart ending in `l` hides it.
const std::string kGiveBack = "\x1b[?25h";
// Leaves the alternate screen, bringing back what the user had before the program.
const std::string kLeaveScreen = "\x1b[?1049l";

TEST(TerminalHost, RefusesWithoutATerminal) {
  Pty pty;
  std::string in_error, out_error;
  {
    OnPty on(pty);
    const int null = open("/dev/null", O_RDWR);
    // Only input is wrong in this first attempt; output is still the pty.
    dup2(null, STDIN_FILENO);
    try {
      TerminalHost host;
    } catch (const TerminalError& e) {
      in_error = e.what();
    }
    // Input becomes a terminal again before output is spoilt, so the second error can only come
    // from the output check.
    const int slave = open(pty.slave_name.c_str(), O_RDWR | O_NOCTTY);
    dup2(slave, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    try {
      TerminalHost host;
    } catch (const TerminalError& e) {
      out_error = e.what();
    }
    close(slave);
    close(null);
  }
  EXPECT_EQ(in_error, "standard input is not a terminal");
  EXPECT_EQ(out_error, "standard output is not a terminal");
}

// TERM and COLORTERM set for a while (null: unset).
struct TerminalType {
  std::optional<std::string> saved_term, saved_colorterm;
  TerminalType(const char* term, const char* colorterm) {
    saved_term = get("TERM");
    saved_colorterm = get("COLORTERM");
    put("TERM", term);
    put("COLORTERM", colorterm);
  }
  ~TerminalType() {
    put("TERM", saved_term ? saved_term->c_str() : nullptr);
    put("COLORTERM", saved_colorterm ? saved_colorterm->c_str() : nullptr);
  }
  // Returns a copy, because the pointer from getenv may no longer hold the old value after the
  // setenv that follows.
  static std::optional<std::string> get(const char* name) {
    const char* v = getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void put(const char* name, const char* value) {
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
};

TEST(TerminalHost, RefusesATerminalThatCannotShowTheScreen) {
  struct Case {
    const char* term;
    const char* error;
  };
  // An empty TERM counts as an unset one. The truecolor hint set alongside shows that COLORTERM
  // does not make up for a missing or unsuitable TERM.
  const Case cases[] = {{"dumb", "the terminal type TERM=dumb cannot show the screen"},
                        {"", "the terminal type is unknown (TERM is not set)"},
                        {nullptr, "the terminal type is unknown (TERM is not set)"}};
  for (const Case& c : cases) {
    Pty pty;
    const termios before = pty.mode();
    std::string error, written;
    {
      OnPty on(pty);
      TerminalType type(c.term, "truecolor");
      try {
        TerminalHost host;
      } catch (const TerminalError& e) {
        error = e.what();
      }
      // Read while the pty is still attached; 100 ms without output ends the read, so the empty
      // string means nothing was written.
      written = pty.read();
    }
    EXPECT_EQ(error, c.error) << (c.term ? c.term : "unset");
    EXPECT_EQ(written, "") << "the terminal is left alone";
    EXPECT_EQ(pty.mode().c_lflag, before.c_lflag);
  }
}

// PC 15 on PC 7, as each kind of terminal is sent it.
TEST(TerminalHost, ColoursFollowTheTerminalType) {
  struct Case {
    const char* term;
    const char* colorterm;
    const char* sgr;
  };
  // 38;5 and 48;5 pick from the 256-colour palette, 38;2 and 48;2 give red, green and blue
  // directly. PC 7 is 170,170,170, whose nearest palette entry is 248 (grey 168); 231 is pure
  // white. A COLORTERM of `yes` does not bring direct colour. The sequences are sought without
  // their opening escape, so parameters in front of them do not matter.
  const Case cases[] = {
      {"xterm-256color", nullptr, "38;5;231;48;5;248m"},
      {"xterm-256color", "truecolor", "38;2;255;255;255;48;2;170;170;170m"},
      {"xterm", "24bit", "38;2;255;255;255;48;2;170;170;170m"},
      {"xterm", nullptr, "1;90;47m"},  // xterm's grey would swallow the white
      {"linux", "yes", "1;90;47m"},
  };
  for (const Case& c : cases) {
    Pty pty;
    std::string frame;
    {
      OnPty on(pty);
      TerminalType type(c.term, c.colorterm);
      TerminalHost host;
      ScreenImage img;
      for (auto& row : img.cells) row.fill(Cell{'M', 15, 7, false});
      host.present(img);
      // Attributes are sent ahead of the text they colour, so once the letters have arrived the
      // sequence is in the string too.
      frame = pty.read("MMMM");
    }
    EXPECT_NE(frame.find(c.sgr), std::string::npos)
        << c.term << " " << (c.colorterm ? c.colorterm : "-");
  }
}

// LC_ALL, LC_CTYPE and LANG set as given (null: unset) for a while.
class LocaleEnvironment {
 public:
  LocaleEnvironment(const char* all, const char* ctype, const char* lang) {
    for (std::size_t i = 0; i < 3; ++i) {
      // An entry left empty means the variable was unset, and the destructor then unsets it again
      // instead of making it an empty string.
      if (const char* v = getenv(kNames[i])) saved_[i] = v;
      const char* value = i == 0 ? all : i == 1 ? ctype : lang;
      if (value)
        setenv(kNames[i], value, 1);
      else
        unsetenv(kNames[i]);
    }
  }
  ~LocaleEnvironment() {
    for (std::size_t i = 0; i < 3; ++i)
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
  }

 private:
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
  std::optional<std::string> saved_[3];
};

TEST(TerminalHost, TheLocalesCharacterSetDecidesUtf8) {
  struct Case {
    const char *all, *ctype, *lang;
    bool utf8;
  };
  // For a name that cannot be loaded, the part after the dot decides: `utf8@euro` counts although
  // it has no hyphen and carries a modifier, while `xx_XX` has no such part and is not UTF-8.
  const Case cases[] = {
      {"C.UTF-8", nullptr, nullptr, true},
      {"C", nullptr, nullptr, false},
      {"POSIX", nullptr, nullptr, false},
      {nullptr, nullptr, "C.UTF-8", true},
      {"", "", "C.UTF-8", true},         // empty ones do not count
      {"C", nullptr, "C.UTF-8", false},  // LC_ALL first
      {nullptr, "C.UTF-8", "C", true},   // then LC_CTYPE
      {nullptr, nullptr, nullptr, false},
      // Not installed here: the name tells what the terminal was set up for.
      {"xx_XX.UTF-8", nullptr, nullptr, true},
      {"xx_XX.utf8@euro", nullptr, nullptr, true},
      {"xx_XX.ISO-8859-1", nullptr, nullptr, false},
      {"xx_XX", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    LocaleEnvironment env(c.all, c.ctype, c.lang);
    EXPECT_EQ(locale_is_utf8(), c.utf8) << (c.all ? c.all : "-") << " " << (c.ctype ? c.ctype : "-")
                                        << " " << (c.lang ? c.lang : "-");
  }
}

// Typed text in the locale's character set: a locale not installed here by
// its name, C in seven bits.
TEST(TerminalHost, TheLocalesCharacterSetForTypedText) {
  struct Case {
    const char* locale;
    bool utf8;
    int e_umlaut;  // what byte 0xEB types
  };
  // 137 is 0x89, the place of e with diaeresis in code page 437. -1 means the byte types nothing,
  // as 0xEB lies beyond seven bits. The 0 in the UTF-8 row is a filler that is not compared.
  const Case cases[] = {{"C", false, -1},
                        {"xx_XX.ISO-8859-1", false, 137},
                        {"xx_XX.iso88591@euro", false, 137},
                        {"C.UTF-8", true, 0}};
  for (const Case& c : cases) {
    LocaleEnvironment env(c.locale, nullptr, nullptr);
    const LocaleCharset charset = locale_charset();
    EXPECT_EQ(charset.input.is_utf8(), c.utf8) << c.locale;
    // In UTF-8 the byte 0xEB is only the start of a longer character, so asking what it types
    // alone makes sense only for the other locales.
    if (!c.utf8) {
      EXPECT_EQ(charset.input.cp437_of(0xEB), c.e_umlaut) << c.locale;
    }
  }
}

// A typed character that code page 437 lacks is refused with the bell, as an
// unused key is.
TEST(TerminalHost, RefusedCharacterRingsTheBell) {
  Pty pty;
  std::string out;
  Input typed;
  {
    LocaleEnvironment utf8("C.UTF-8", nullptr, nullptr);
    OnPty on(pty);
    TerminalHost host;
    host.present(sample_image());
    // Takes the first frame out of the way, so `out` holds only what the typing causes.
    pty.read();
    pty.type("\xc3\xb8\xc3\xa9");  // o slash, then e acute
    // One call deals with both characters: the first yields no key, only the bell, and the wait
    // goes on to the e acute, which is 0x82 in code page 437. Times are in microseconds, so this
    // is two seconds at most.
    typed = host.wait_input(2'000'000);
    out = pty.read();
  }
  EXPECT_EQ(typed.key, "\x82");
  EXPECT_NE(out.find('\a'), std::string::npos) << out;
}

TEST(TerminalHost, SevenBitsWhereTheLocaleIsNotUtf8) {
  ScreenImage img = sample_image();
  // Code page 437 for a double-line top left corner, horizontal line and top right corner.
  const std::string box = "\xc9\xcd\xbb";
  for (std::size_t i = 0; i < box.size(); ++i) img.cells[3][10 + i].ch = uint8_t(box[i]);
  for (const char* locale : {"C", "C.UTF-8"}) {
    LocaleEnvironment env(locale, nullptr, nullptr);
    Pty pty;
    std::string frame, end;
    {
      OnPty on(pty);
      {
        TerminalHost host;
        host.present(img);
        // The title stands on row 11 and the box on row 3, so in a frame drawn from the top the
        // box has arrived once the title has.
        frame = pty.read("KESTRAVIA");
      }
      end = pty.read();
    }
    const bool seven_bits = std::string_view(locale) == "C";
    EXPECT_EQ(std::all_of(frame.begin(), frame.end(), [](char b) { return uint8_t(b) < 0x80; }),
              seven_bits)
        << locale;
    // ESC ( 0 selects the line-drawing set, where l, q and k are corner, line and corner. The
    // double lines become single ones there, while UTF-8 has the double forms, as the next check
    // shows.
    EXPECT_EQ(frame.find("\x1b(0lqk") != std::string::npos, seven_bits) << frame;
    EXPECT_EQ(frame.find("\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97") != std::string::npos, !seven_bits)
        << locale;
    // Given back with the text set in place, whatever a signal cut short.
    EXPECT_EQ(end.find("\x1b(B") != std::string::npos, seven_bits) << locale;
  }
}

TEST(TerminalHost, TakesOverTheTerminalAndGivesItBack) {
  Pty pty;
  const termios before = pty.mode();
  std::string start, frame, tracking, end;
  termios during{}, after{};
  Input up, esc, click, release, nothing;
  {
    OnPty on(pty);
    {
      TerminalHost host;
      // Everything written by the constructor alone, kept apart from the first frame.
      start = pty.read();
      during = pty.mode();
      // `start` has been read by now, so the bell is found in `frame`, whether it goes out at once
      // or along with the picture.
      host.bell();
      host.present(sample_image());
      frame = pty.read();
      pty.type("\x1b[A");
      up = host.wait_input(2'000'000);
      // A lone escape is also the beginning of the arrow and mouse sequences, so the host can take
      // it for a key only when nothing follows. Nothing else may be typed before this wait
      // returns.
      pty.type("\x1b");
      esc = host.wait_input(2'000'000);
      host.track_mouse(true);
      // A press (final M) and a release (final m) of the same button in one write, so the release
      // is already waiting when the second call asks with a timeout of 0.
      pty.type("\x1b[<0;3;4M\x1b[<0;3;4m");
      click = host.wait_input(2'000'000);
      release = host.wait_input(0);
      // Read before tracking is switched off, so the exact comparison below sees only the two
      // sequences that switch it on.
      tracking = pty.read();
      host.track_mouse(false);
      nothing = host.wait_input(1'000);
    }
    end = pty.read();
    after = pty.mode();
  }
  EXPECT_NE(start.find("\x1b[?1049h"), std::string::npos);
  EXPECT_EQ(start.find("\x1b[?1000h"), std::string::npos) << "the mouse only where a click counts";
  EXPECT_EQ(tracking, "\x1b[?1000h\x1b[?1006h");
  EXPECT_NE(start.find("\x1b[?25l"), std::string::npos);
  EXPECT_FALSE(during.c_lflag & (ICANON | ECHO));
  // Signals from the keyboard stay enabled in raw input, which is what lets Ctrl-C end the
  // program.
  EXPECT_TRUE(during.c_lflag & ISIG);
  EXPECT_NE(frame.find("KESTRAVIA"), std::string::npos);
  EXPECT_NE(frame.find('\a'), std::string::npos);
  // The length is given because the key begins with a zero byte, at which a plain literal would
  // end. 0 and H is the PC's code for the up arrow.
  EXPECT_EQ(up.key, std::string("\0H", 2));
  EXPECT_EQ(esc.key, "\x1b");
  EXPECT_EQ(click.kind, InputKind::mouse_down);
  EXPECT_EQ(release.kind, InputKind::mouse_up);
  EXPECT_EQ(nothing.kind, InputKind::none);
  EXPECT_NE(end.find(kGiveBack), std::string::npos);
  EXPECT_NE(end.find("\x1b[?1000l"), std::string::npos);
  EXPECT_NE(end.find(kLeaveScreen), std::string::npos);
  EXPECT_TRUE(cooked(after));
  // Stricter than the check above: the local flags must be exactly the former ones, not just
  // include line editing and echo.
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
}

TEST(TerminalHost, TooSmallTerminalShowsANoticeUntilResized) {
  Pty pty;
  std::string notice, redraw;
  Input waited;
  {
    OnPty on(pty);
    TerminalHost host;
    host.present(sample_image());
    pty.read();
    pty.resize(20, 60);
    // The pty is not this process's controlling terminal, so the kernel does not tell it about the
    // new size and the signal is sent by hand.
    kill(getpid(), SIGWINCH);
    // A second thread plays the user because wait_input blocks this one. It enlarges the terminal
    // only after the notice has appeared.
    std::thread user([&] {
      notice = pty.read("80x25");
      pty.resize(30, 100);
      kill(getpid(), SIGWINCH);
    });
    waited = host.wait_input(0);  // waits while the notice shows
    // Joined before the next read: both threads would otherwise read the same pty, and `notice` is
    // written by the other one.
    user.join();
    redraw = pty.read();
  }
  EXPECT_NE(notice.find("Please make the terminal at least 80x25"), std::string::npos) << notice;
  EXPECT_EQ(waited.kind, InputKind::none);
  // 30 rows by 100 columns is large enough again, so the screen is cleared and the unchanged image
  // drawn once more without another present().
  EXPECT_NE(redraw.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(redraw.find("KESTRAVIA"), std::string::npos);
}

TEST(TerminalHost, ContinuesAfterAProgramSwitchWithoutRedrawing) {
  Pty pty;
  // Two modes are in play: this one travels in the handover, while the pty itself is left in
  // program_mode. The last check tells which of them the host restores.
  const termios user_mode = pty.mode();
  termios program_mode = user_mode;
  program_mode.c_lflag &= ~tcflag_t(ICANON | ECHO);
  tcsetattr(pty.master, TCSANOW, &program_mode);  // as the previous program left it

  ScreenRenderer previous;
  // Drawing the image once makes the shadow equal to what the previous program is supposed to have
  // left on the screen.
  previous.frame(sample_image());
  const int fd =
      make_handover_file(encode_handover({"console state", previous.shadow(), user_mode}));
  // The new program learns the descriptor's number from the environment and finds the state in
  // that file.
  setenv(kHandoverVariable, std::to_string(fd).c_str(), 1);
  std::string start, frame, end;
  std::optional<std::string> state;
  {
    OnPty on(pty);
    {
      TerminalHost host;
      start = pty.read();
      state = host.inherited_state();
      host.present(sample_image());
      // The last 14 bytes are compared below: ESC [1b (4 bytes) repeats the previous character
      // once, ESC [6n (4) asks for the cursor's position, which shows whether the repeat worked,
      // and ESC [?25l (6) hides the cursor.
      frame = pty.read();
    }
    end = pty.read();
  }
  EXPECT_EQ(start, "");
  EXPECT_EQ(state, "console state");
  // Only the probe for REP, which draws two cells alike as they are.
  EXPECT_EQ(frame.substr(frame.size() - 14), "\x1b[1b\x1b[6n\x1b[?25l") << frame;
  EXPECT_EQ(frame.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(end.find(kLeaveScreen), std::string::npos);
  EXPECT_TRUE(cooked(pty.mode())) << "the user's mode from before the first program";
}

TEST(TerminalHost, ReleasesTheSignalsHeldAcrossAProgramSwitch) {
  Pty pty;
  sigset_t held, now;
  sigemptyset(&held);
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&held, s);
  sigprocmask(SIG_BLOCK, &held, nullptr);  // as the switching program left them
  {
    OnPty on(pty);
    TerminalHost host;
    // With a null set nothing is changed, and the call only reports the current mask.
    sigprocmask(SIG_BLOCK, nullptr, &now);
  }
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGTSTP}) EXPECT_FALSE(sigismember(&now, s)) << s;
}

// The key as the host returns it: a zero byte and D. The terminal's own sequence for it is ESC
// [21~.
const std::string kF10 = std::string("\0D", 2);

// LPT1 bound to a print command for a while, in a directory of its own.
struct PrintCommand {
  test::TempDir dir;
  explicit PrintCommand(const std::string& command) {
    // The leading bar marks the value as a command to pipe the job into.
    setenv("KV45_LPT1", ("|" + command).c_str(), 1);
  }
  ~PrintCommand() { unsetenv("KV45_LPT1"); }
  // Waits up to 10 s for the command to end and be reaped (by a wait for input).
  static test::Children after_it_ends(TerminalHost& host) {
    // 100 waits of 100,000 microseconds make the 10 seconds. Keys that arrive here are thrown
    // away, so a test collects the keys it wants first.
    for (int i = 0; i < 100 && test::children() == test::Children::running; ++i)
      host.wait_input(100'000);
    return test::children();
  }
};

TEST(TerminalHost, KeysTypedWhileAPrinterIsWaitedForAreKeptAndF10CutsTheWaitShort) {
  // 200 bytes at a time, 50 times a second: the job would take seconds.
  PrintCommand lpt1(
      "while n=$(dd bs=200 count=1 status=none | tee -a out.txt | wc -c); [ $n -gt 0 ]; do "
      "sleep 0.02; done");
  // 65,536 bytes at roughly 10,000 a second would take about 6.5 seconds.
  const std::string job(64 * 1024, 'x');
  Pty pty;
  bool sent = false;
  std::string keys;
  test::Children left{};
  {
    OnPty on(pty);
    TerminalHost host;
    pty.read();
    host.set_printer_interrupt(kF10);
    // Types while printer_send is busy: two plain keys first, then F10 with another key right
    // behind it after about 300 ms.
    std::thread user([&pty] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      pty.type("ab");
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      pty.type("\x1b[21~c");
    });
    sent = host.printer_send(1, job);
    user.join();
    host.printer_give_up(1);
    // Collects keys until 50 ms pass without one. F10 itself is among them, in its place between b
    // and c, so cutting the wait short does not use it up.
    for (Input in; (in = host.wait_input(50'000)).kind != InputKind::none;) keys += in.key + "|";
    left = PrintCommand::after_it_ends(host);
  }
  EXPECT_TRUE(sent) << "no failure";
  EXPECT_EQ(keys, "a|b|" + kF10 + "|c|");
  EXPECT_EQ(left, test::Children::none);
  const std::string got = lpt1.dir.read("out.txt");
  // A quarter is 16,384 bytes; by the time F10 comes, about 3,000 should have been printed.
  EXPECT_LT(got.size(), job.size() / 4) << "the rest was given up";
  // What was printed must be an unbroken beginning of the job, with nothing lost or repeated.
  EXPECT_EQ(got, job.substr(0, got.size()));
}

TEST(TerminalHost, ACommandLeftRunningAfterItsJobIsReapedWhileKeysAreAwaited) {
  // cat ends with the job's last byte, and the sleep then keeps the command alive for a second
  // after its input has closed.
  PrintCommand lpt1("cat > out.txt; sleep 1");
  Pty pty;
  bool sent = false, finished = false;
  Input key;
  test::Children running{}, left{};
  {
    OnPty on(pty);
    TerminalHost host;
    pty.read();
    host.set_printer_interrupt(kF10);
    std::thread user([&pty] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      pty.type("\x1b[21~");
    });
    sent = host.printer_send(1, "the whole job");
    finished = host.printer_finish(1);  // waits for the command's end until F10
    user.join();
    // Taken about 200 ms after the start, well inside the sleep, so the command must still be
    // there: F10 ended the wait, not the command.
    running = test::children();
    key = host.wait_input(0);
    left = PrintCommand::after_it_ends(host);
  }
  EXPECT_TRUE(sent);
  EXPECT_TRUE(finished) << "no failure";
  EXPECT_EQ(running, test::Children::running);
  EXPECT_EQ(key.key, kF10);
  EXPECT_EQ(left, test::Children::none) << "no zombie";
  EXPECT_EQ(lpt1.dir.read("out.txt"), "the whole job");
}

// A child that owns the pty as its controlling terminal runs a TerminalHost
// and then `body`; returns its wait status and what it wrote after its frame.
struct ChildRun {
  int status = 0;
  std::string after_frame;
  termios mode{};
};

ChildRun run_in_child(const std::function<void(const Pty&, pid_t)>& from_outside,
                      const std::function<void(TerminalHost&)>& body) {
  Pty pty;
  const pid_t pid = fork();
  if (pid == 0) {
    // A new session has no controlling terminal, and the open below, made without O_NOCTTY, then
    // provides one. That is how a typed Ctrl-C becomes a signal to the child.
    setsid();
    const int slave = open(pty.slave_name.c_str(), O_RDWR);  // the controlling terminal
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    {
      TerminalHost host;
      host.present(sample_image());
      body(host);
    }
    // Reached only if `body` returns, after the host's scope has ended. _exit skips the exit
    // handlers and buffered output inherited from the test process, and an exit status of 7 cannot
    // pass for death by a signal.
    _exit(7);
  }
  ChildRun r;
  // Seeing the title proves that the host is up, so from_outside does not act too early.
  const std::string first = pty.read("KESTRAVIA");
  // If the title is missing, find returns npos; the minimum turns that into an empty string where
  // substr would throw.
  r.after_frame = first.substr(std::min(first.size(), first.find("KESTRAVIA")));
  from_outside(pty, pid);
  // Output is taken before waiting for the end, so the child is not held up by a pty that nobody
  // reads.
  r.after_frame += pty.read(kLeaveScreen);
  waitpid(pid, &r.status, 0);
  r.mode = pty.mode();
  return r;
}

// Never returns, so a child that runs it has no way to the normal exit.
void wait_for_keys(TerminalHost& host) {
  for (;;) host.wait_input(-1);
}

TEST(TerminalHost, EndsCleanlyOnCtrlCTermAndHangUpByTheSignal) {
  struct Way {
    std::function<void(const Pty&, pid_t)> send;
    int signal;
  };
  // The first way sends only the byte 0x03 and relies on the terminal to make a signal of it; the
  // others signal the child directly.
  const Way ways[] = {
      {[](const Pty& pty, pid_t) { pty.type("\x03"); }, SIGINT},
      {[](const Pty&, pid_t pid) { kill(pid, SIGTERM); }, SIGTERM},
      {[](const Pty&, pid_t pid) { kill(pid, SIGHUP); }, SIGHUP},
  };
  for (const Way& way : ways) {
    const ChildRun r = run_in_child(way.send, wait_for_keys);
    // The child must die by the signal itself, not exit with a status of its own, so that whoever
    // started it can see why it ended.
    EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == way.signal) << r.status;
    EXPECT_NE(r.after_frame.find(kGiveBack), std::string::npos);
    EXPECT_NE(r.after_frame.find(kLeaveScreen), std::string::npos);
    EXPECT_TRUE(cooked(r.mode));
  }
}

TEST(TerminalHost, GivesTheTerminalBackBeforeACrash) {
  // abort() runs no destructors, so the sequences found afterwards cannot come from the host's
  // normal end.
  const ChildRun r = run_in_child([](const Pty&, pid_t) {}, [](TerminalHost&) { abort(); });
  EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGABRT) << r.status;
  EXPECT_NE(r.after_frame.find(kLeaveScreen), std::string::npos);
  EXPECT_TRUE(cooked(r.mode));
}

}  // namespace
}  // namespace kv
