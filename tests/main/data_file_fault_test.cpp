#include "main/data_file_fault.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/name_database.h"
#include "main/main_loop.h"
#include "support/child_process.h"
#include "support/dialog_keys.h"
#include "support/name_records.h"
#include "support/program_switching.h"
#include "support/screen_scenario.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/display_mode.h"
#include "ui/print_channel.h"

namespace kv {
namespace {

using test::name_record;
using test::ScriptedHost;
using test::TempDir;
using test::text_at;

TEST(DataFileFault, AFailedWriteLeavesTheFileAsItWas) {
  TempDir dir;
  dir.write(kNamesFile, std::string(128, 'a'));
  ::chmod(kNamesFile, 0444);
  if (::access(kNamesFile, W_OK) == 0) GTEST_SKIP() << "running as root: every file is writable";
  NameRecord r;
  r.name = "NEW";
  r.birth_date = "01011990";
  EXPECT_THROW(write_name_record(3, r), DataFileError);
  EXPECT_EQ(dir.read(kNamesFile), std::string(128, 'a'));
}

TEST(DataFileFault, TheLineIsOnRow24UntilAKey) {
  TempDir dir;
  ScriptedHost host;
  Console con{host};
  PrintChannel printer{host};
  MainProgram program{con, printer};
  host.type("z");
  const Step next = show_data_file_fault(
      program, DataFileError("NAMES.DAT", "cannot be read: it is a directory"));
  EXPECT_EQ(next, Step::redraw_main_menu);
  const std::string line = " NAMES.DAT cannot be read: it is a directory - PRESS ANY KEY ";
  EXPECT_EQ(text_at(con, 24, 1, int(line.size())), line);
  EXPECT_EQ(host.waited.cells[23][1].ch, 'N');
  EXPECT_EQ(host.pending_inputs(), 0u);
}

// ---------------------------------------------------------------------------
// Sessions: every data file at every place where it is read or written, once
// the main menu is up. Keys are written as support/screen_scenario.h has them.

std::string setting(char code) {
  return code + std::string(127, '\0');
}

const std::string kAda = name_record("Ada Lovelace", "12101815");
const std::string kGrace = name_record("Grace Hopper", "12091906");
const std::string kNoForecast = "    " + std::string(124, '\0');  // as KV45's start leaves it

// Every data file as a session finds it.
const std::map<std::string, std::string> kGoodFiles = {
    {"NAMES.DAT", kAda + kGrace},
    {"FORECAST.DAT", kNoForecast},
    {"COMPAT.DAT", "1"},  // armed, as KV45 leaves it for KV45MOD3
    {"PRNTPORT.DAT", setting('1')},
    {"TYPESTYL.DAT", setting('9')},
    {"NUMLINES.DAT", "66" + std::string(126, ' ')},
    {"DEALERID.DAT", "@" + std::string("PREPARED BY") + std::string(69, ' ') +
                         std::string("ANY SHOP") + std::string(72, ' ') + std::string(160, ' ')},
};

// The request dialog, question by question, up to the readiness panel's key.
const std::string kChartTo = test::dialog_keys::kToDayCount;
const std::string kPrintedChart = kChartTo + "30<Enter>np<Enter> ";
const std::string kChartWithCoverSheet = kChartTo + "30<Enter>y<Enter> ";
const std::string kForecastTo = test::dialog_keys::kToForecastOutput;
// A request that uses no data file: a screen chart of one day for a typed name.
const std::string kNextRequest = kChartTo + "1<Enter>ns";
const std::string kNextRequestShows = "BIORHYTHM FOR ADA LOVELACE";

enum class Start {
  main_menu,        // KV45 at its main menu, as after its start
  forecast_module,  // KV45MOD2 started by the forecast hand-off
  compat_module,    // KV45MOD3 started by the compatibility hand-off
};

// What the user saw each time the program waited with every key of a phase
// used, and how it ended when it ended on its own.
struct Session {
  std::vector<ScreenImage> waits;
  std::string ended;    // the fault that ended a program, or ""
  std::string printed;  // by the time of the first wait: "port:bytes" for each port
  int ended_jobs = 0;   // print jobs given up or ended, by then
};

struct PhasesDone {};

void start_program(ScriptedHost& host, Start start) {
  if (start == Start::forecast_module) return test::run_program(host, "KV45MOD2");
  if (start == Start::compat_module) return test::run_program(host, "KV45MOD3");
  Console con(host);
  PrintChannel printer(host);
  MainProgram program(con, printer);
  con.set_display_mode(detect_display_type());
  run_steps(program, Step::redraw_main_menu);
}

// Runs the programs from `start` on one scripted host, following every
// program switch; the keys of the next phase are typed each time the program
// waits with none left.
Session run_session(Start start, const std::vector<std::string>& phases) {
  ScriptedHost host;
  Session session;
  std::size_t next = 0;
  test::type_keys(host, phases[next++]);
  host.input_budget = 100000;
  host.on_idle = [&] {
    session.waits.push_back(host.shown);
    if (session.waits.size() == 1) {
      for (const auto& [port, bytes] : host.printed)
        if (!bytes.empty()) session.printed += std::to_string(port) + ":" + bytes;
      session.ended_jobs = host.printer_give_ups + host.printer_jobs;
    }
    if (next == phases.size()) throw PhasesDone{};
    test::type_keys(host, phases[next++]);
  };
  try {
    test::run_switching(host, [&] { start_program(host, start); });
    session.ended = "the program ended";
  } catch (const PhasesDone&) {
  } catch (const DataFileError& fault) {
    session.ended = fault.what();
  } catch (const test::ScriptEnded&) {
    session.ended = "the script ended";
  }
  return session;
}

std::string image_row(const ScreenImage& image, int r) {
  std::string s;
  for (const Cell& c : image.cells[std::size_t(r - 1)]) s += char(c.ch);
  return s;
}

std::string trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

bool shows_main_menu(const ScreenImage& image) {
  return image_row(image, 8).substr(25, 28) == "* * * M A I N  M E N U * * *";
}

// How a file is spoilt where a good one stood (`bytes`, kept where the fault
// keeps a file).
struct Fault {
  const char* name;
  void (*make)(const char* file, const std::string& bytes);
  const char* message;  // what the line says after the file's name
  bool on_write_only;   // a fault only where the file is written
};

void write_file(const char* file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

const Fault kFaults[] = {
    {"directory", [](const char* f, const std::string&) { ::mkdir(f, 0755); },
     "cannot be opened: it is a directory", false},
    {"unreadable",
     [](const char* f, const std::string& b) {
       write_file(f, b);
       ::chmod(f, 0);
     },
     "cannot be opened: permission denied", false},
    {"read-only",
     [](const char* f, const std::string& b) {
       write_file(f, b);
       ::chmod(f, 0444);
     },
     "cannot be written: permission denied", true},
    {"fifo", [](const char* f, const std::string&) { ::mkfifo(f, 0644); },
     "cannot be opened: it is not a regular file", false},
    {"dangling link", [](const char* f, const std::string&) { ::symlink("no/such/place", f); },
     "cannot be opened: its link or folder is missing", false},
};

// What a file is, to tell whether a session changed it.
std::string file_state(const char* file) {
  struct stat st {};
  if (::lstat(file, &st) != 0) return "missing";
  if (S_ISDIR(st.st_mode)) return "directory";
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISLNK(st.st_mode)) {
    char target[256] = {};
    return "link to " + std::string(target, std::size_t(::readlink(file, target, 255)));
  }
  std::ifstream in(file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  return "file, mode " + std::to_string(st.st_mode & 0777) + ": " + bytes;
}

// How a place shows the fault.
enum class Shown {
  until_key,     // the line, a key, then the main menu
  on_its_screen  // the screen stays, the line there until the next key; ESC leaves it
};

struct Place {
  const char* name;
  const char* file;
  Start start;
  std::string keys;  // from the start until the file is used
  bool writes;
  Shown shown = Shown::until_key;
  // A print job is given up or ended with nothing printed; a module ends the
  // page that KV45 may have begun.
  bool ends_a_job = false;
  // KV45, started again by the module's way back, meets the same fault at its
  // start, before its menu: there it ends the program (one line on standard
  // error, status 1).
  bool read_at_kv45_start = false;
};

const Place kPlaces[] = {
    {"KV45's name picker", "NAMES.DAT", Start::main_menu, "b06091995x<Enter>", false},
    {"maintenance add", "NAMES.DAT", Start::main_menu,
     "da3<Enter>Alan Turing<Enter>06231912<Enter>", true, Shown::on_its_screen},
    {"maintenance edit", "NAMES.DAT", Start::main_menu, "de1<Enter>Ada King<Enter>12101815<Enter>",
     true, Shown::on_its_screen},
    {"maintenance delete", "NAMES.DAT", Start::main_menu, "dd2<Enter>", true, Shown::on_its_screen},
    {"KV45MOD3's name picker", "NAMES.DAT", Start::main_menu, "c06091995x<Enter>", false,
     Shown::until_key, true},
    {"forecast hand-off", "FORECAST.DAT", Start::main_menu, kForecastTo + "s", true},
    {"KV45MOD2's read", "FORECAST.DAT", Start::forecast_module, "", false, Shown::until_key, true,
     true},
    {"compatibility hand-off", "COMPAT.DAT", Start::main_menu, "c", true},
    {"KV45MOD3's start guard", "COMPAT.DAT", Start::compat_module, "", true, Shown::until_key,
     true},
    {"setup menu, port", "PRNTPORT.DAT", Start::main_menu, "p2", true, Shown::on_its_screen},
    {"setup menu, style", "TYPESTYL.DAT", Start::main_menu, "p5", true, Shown::on_its_screen},
    {"printed chart, style", "TYPESTYL.DAT", Start::main_menu, kPrintedChart, false,
     Shown::until_key, true},
    {"printed chart, port", "PRNTPORT.DAT", Start::main_menu, kPrintedChart, false,
     Shown::until_key, true},
    {"printed forecast, port", "PRNTPORT.DAT", Start::main_menu, kForecastTo + "p ", false,
     Shown::until_key, true},
    {"printed explanation, style", "TYPESTYL.DAT", Start::main_menu, "wp ", false, Shown::until_key,
     true},
    {"printed chart, lines per page", "NUMLINES.DAT", Start::main_menu, kPrintedChart, false,
     Shown::until_key, true},
    {"cover sheet, preparer", "DEALERID.DAT", Start::main_menu, kChartWithCoverSheet, false,
     Shown::until_key, true},
};

// The account of a session that the table expects, and the one seen.
std::string expected_account(const Place& place, const Fault& fault) {
  const std::string what = std::string(place.file) + " " + fault.message;
  std::string line = " " + what;
  line += place.shown == Shown::until_key ? " - PRESS ANY KEY " : " - nothing was changed";
  line.resize(kCols, ' ');
  std::string account = "line: [" + line + "] 15 on 0\n";
  account +=
      place.ends_a_job ? "printer: nothing printed, job ended\n" : "printer: nothing printed\n";
  // KV45 started by the module meets the fault again and shows it at its menu.
  const std::string menu = place.read_at_kv45_start ? "then: main menu, row 24 [ " + what + "]\n"
                                                    : "then: main menu, row 24 clear\n";
  return account + menu + "next: [" + kNextRequestShows + "]\n";
}

std::string account_of(const Session& s) {
  std::string account;
  if (!s.waits.empty()) {
    const Cell& c = s.waits[0].cells[23][1];
    account += "line: [" + image_row(s.waits[0], 24) + "] " + std::to_string(c.fg) + " on " +
               std::to_string(c.bg) + "\n";
    account += s.printed.empty() ? "printer: nothing printed" : "printer: [" + s.printed + "]";
    account += s.ended_jobs > 0 ? ", job ended\n" : "\n";
  }
  if (s.waits.size() >= 2) {
    const ScreenImage& menu = s.waits[1];
    const std::string row_24 = trimmed(image_row(menu, 24));
    if (!shows_main_menu(menu))
      account += "then: [" + trimmed(image_row(menu, 8)) + "] [" + row_24 + "]\n";
    else
      account += row_24.empty() ? "then: main menu, row 24 clear\n"
                                : "then: main menu, row 24 [" + row_24 + "]\n";
  }
  if (s.waits.size() >= 3)
    account += "next: [" + image_row(s.waits[2], 1).substr(0, kNextRequestShows.size()) + "]\n";
  if (!s.ended.empty()) account += "ended: " + s.ended + "\n";
  return account;
}

// Each fault at each place: one line on row 24 naming the file and the
// fault, a key (ESC where the screen stays), the main menu, and the next
// request works; the file is as it was. The session runs as an ordinary user,
// so that permissions hold for a test run as root.
TEST(DataFileFaultTable, EachFaultAtEachPlaceIsOneLineAndTheSessionGoesOn) {
  for (const Place& place : kPlaces) {
    for (const Fault& fault : kFaults) {
      if (fault.on_write_only && !place.writes) continue;
      SCOPED_TRACE(std::string(place.name) + ", " + place.file + " " + fault.name);
      TempDir dir;
      ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
      for (const auto& [file, bytes] : kGoodFiles) {
        if (file == place.file) continue;
        dir.write(file, bytes);
        ::chmod(file.c_str(), 0666);
      }
      fault.make(place.file, kGoodFiles.at(place.file));
      const std::string before = file_state(place.file);
      const std::string leave = place.shown == Shown::until_key ? " " : "<Esc>";
      const std::string account = test::run_in_child(
          [&] {
            return account_of(run_session(place.start, {place.keys, leave, kNextRequest}));
          },
          test::ChildUser::ordinary);
      EXPECT_EQ(account, expected_account(place, fault));
      EXPECT_EQ(file_state(place.file), before);
    }
  }
}

// A record cut short is no fault: it reads as zero bytes past the end of the
// file, and each file's reader takes that as its rules say.
TEST(DataFileFaultTable, ARecordCutShortReadsAsZeroBytesPastTheEnd) {
  struct Seen {
    int row, col;
    std::string text;
  };
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;  // the file, cut in the middle of a record
    Start start;
    std::string keys;     // to the place, then on until the program waits
    Seen seen;            // on the screen it then waits on
    std::string printed;  // a part of what the printer took ("": nothing printed)
    std::string file_after;
  };
  const std::string grace_cut = kGrace.substr(0, 40);  // the entry whole, the rest cut
  const Seen menu{8, 26, "* * * M A I N  M E N U * * *"};
  const Case cases[] = {
      {"NAMES.DAT, KV45's picker: the short entry is picked",
       "NAMES.DAT",
       kAda + grace_cut,
       Start::main_menu,
       "b06091995x<Enter>2<Enter>1<Enter>ns",
       {1, 1, "BIORHYTHM FOR GRACE HOPPER"},
       "",
       kAda + grace_cut},
      {"NAMES.DAT, maintenance edit: the record is written whole",
       "NAMES.DAT",
       kAda + grace_cut,
       Start::main_menu,
       "de2<Enter>Grace Brewster<Enter>12091906<Enter>",
       {6, 4, "2. 12-09-1906 Grace Brewster "},
       "",
       kAda + name_record("Grace Brewster", "12091906").substr(0, 40) + std::string(88, '\0')},
      {"NAMES.DAT, KV45MOD3's picker: the short entry is picked",
       "NAMES.DAT",
       kAda + grace_cut,
       Start::main_menu,
       "c06091995x<Enter>2<Enter>Ada<Enter>01241964s",
       {5, 32, "GRACE HOPPER & ADA"},
       "",
       kAda + grace_cut},
      {"FORECAST.DAT, forecast hand-off: the record is written whole",
       "FORECAST.DAT",
       "S",
       Start::main_menu,
       kForecastTo + "s",
       {2, 24, "DAILY FORECAST FOR ADA LOVELACE"},
       "",
       "SHHL" + std::string(124, '\0')},
      {"FORECAST.DAT, KV45MOD2's read: a code cut short passes the guard", "FORECAST.DAT", "SH",
       Start::forecast_module, " ", menu, "", kNoForecast},
      {"COMPAT.DAT empty, KV45MOD3's guard: a zero byte is armed",
       "COMPAT.DAT",
       "",
       Start::compat_module,
       "",
       {8, 26, "C O M P A R I S O N  M E N U"},
       "",
       " "},
      {"PRNTPORT.DAT, printed chart", "PRNTPORT.DAT", "2", Start::main_menu, kPrintedChart, menu,
       "2:\r\n\r\n\r\nPAGE # 1 ", "2"},
      {"PRNTPORT.DAT, setup menu: the record is written whole", "PRNTPORT.DAT", "2",
       Start::main_menu, "p3<Esc>", menu, "", setting('3')},
      {"TYPESTYL.DAT, printed chart", "TYPESTYL.DAT", "5", Start::main_menu, kPrintedChart, menu,
       "1:\033E\r\n\r\n\r\nPAGE # 1 ", "5"},
      {"NUMLINES.DAT, printed chart: 7 lines per page", "NUMLINES.DAT", "7", Start::main_menu,
       kPrintedChart, menu, "PAGE # 2 ", "7"},
      {"DEALERID.DAT, cover sheet", "DEALERID.DAT", "@PREPARED BY", Start::main_menu,
       kChartWithCoverSheet, menu, std::string(33, ' ') + "PREPARED BY\r\n", "@PREPARED BY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    for (const auto& [file, bytes] : kGoodFiles) dir.write(file, file == c.file ? c.bytes : bytes);
    const Session s = run_session(c.start, {c.keys});
    ASSERT_EQ(s.waits.size(), 1u) << s.ended;
    const ScreenImage& shown = s.waits[0];
    EXPECT_EQ(trimmed(image_row(shown, 24)), "");
    EXPECT_EQ(image_row(shown, c.seen.row).substr(std::size_t(c.seen.col - 1), c.seen.text.size()),
              c.seen.text);
    if (c.printed.empty()) {
      EXPECT_EQ(s.printed, "");
    } else {
      EXPECT_NE(s.printed.find(c.printed), std::string::npos) << s.printed;
    }
    EXPECT_EQ(dir.read(c.file), c.file_after);
  }
}

}  // namespace
}  // namespace kv
