// The PDF printer program: what a printout looks like on its pages, where the
// file goes, and how the program answers a user who runs it by hand.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdfprint/pdf_output.h"
#include "support/pdf_printer_program.h"
#include "support/pdf_text.h"
#include "support/temp_dir.h"

namespace kv {
namespace {

using namespace std::string_literals;
using test::PageText;

constexpr std::time_t kWhen = 1798125012;  // 2026-12-24 15:10:12 UTC
const std::string kCrLf = "\r\n";

// Printouts shaped like the programs' own: the style sequence, blank lines
// at the top, text in columns, code page 437 graphics, pages ended by form
// feeds (and the chart's line break after each).
std::string chart_job(int pages, std::string_view style) {
  std::string job;
  for (int p = 1; p <= pages; ++p) {
    job += style;
    job += kCrLf + kCrLf + kCrLf;
    job += "PAGE #" + std::to_string(p) + "  - FOR ADA LOVELACE" + std::string(24, ' ') +
           "DATE PREPARED: 06-07-1995" + kCrLf + kCrLf;
    job += "     DATE                    (-)                (0)                (+)" + kCrLf + kCrLf;
    for (int d = 0; d < 58; ++d) {
      std::string line = "MON   JAN " + std::to_string(d % 28 + 1) + "   1995 P+";
      // The start of the curve moves from column 20 to 69 with the day. At d = 0 the resize cuts
      // the "+" off the date text, at d = 1 it pads to column 27.
      line.resize(20 + (d * 7) % 50, ' ');
      line += "P     E";
      // Cuts or pads the line to 50 columns, so the bar stands in the same column on each day.
      // Where the curve began at column 50 or later, nothing of it is left.
      line.resize(50, ' ');
      line += "|    I";
      job += line + kCrLf;
    }
    job += "\f" + kCrLf;
  }
  return job;
}

std::string cover_sheet_job() {
  // ESC and its "E" are separate literals because a hex escape takes in as many hex digits as
  // follow: "\x1bE" would be read as one number. The same holds for \x81 before "BER".
  return "\x1b"
         "E" +
         kCrLf + kCrLf + "   \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB" + kCrLf +
         "   \xBA KV45 \xFB \xBA   CAF\x90 \x81"
         "BER \x84\x94\x86 \xE1\xE6\xEA\xF1" +
         kCrLf + "   \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC" + kCrLf + kCrLf +
         "             YOUR CHART WILL BE FOR 100 DAYS." + kCrLf +
         "   \xDB\xDC\xDF\xB0\xB1\xB2 \xC4\xB3\xDA\xBF\xC0\xD9\xC3\xB4\xC2\xC1\xC5" + kCrLf + "\f";
}

std::string forecast_job() {
  std::string job = kCrLf + kCrLf + kCrLf + std::string(27, ' ') +
                    "DAILY FORECAST FOR ADA LOVELACE" + kCrLf + kCrLf + std::string(27, ' ') +
                    "BIRTHDATE: 10 DECEMBER, 1815" + kCrLf + kCrLf;
  for (int i = 0; i < 17; ++i)
    job += i % 6 == 5 ? kCrLf : std::string(10, ' ') + "A STEADY DAY FOR WORK AND PLAY" + kCrLf;
  return job + "\f";
}

// Every printable character of code page 437, 32 to a line.
std::string every_glyph_job() {
  std::string job;
  for (int ch = 32; ch < 255; ++ch) {
    // The skip passes over the line break test as well, so 96 to 126 and 128 to 159 share one line
    // of 63 characters, still within the 80 that fit.
    if (ch == 127) continue;
    job += char(ch);
    if (ch % 32 == 31) job += kCrLf;
  }
  return job + "\f";
}

// Names of all entries in `dir`, temporary files and directories included, so a comparison with
// the exact list also shows leftovers. They are sorted because directory iteration has no defined
// order. A directory that cannot be read gives an empty list instead of an exception.
std::vector<std::string> pdf_files(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Takes KV45_PAPER out of the environment for the length of a test, so that the user's own setting
// cannot change page sizes, and puts it back afterwards. Tests may therefore set the variable
// freely.
class PdfPrinterTest : public ::testing::Test {
 protected:
  PdfPrinterTest() {
    const char* paper = std::getenv("KV45_PAPER");
    // Copied at once, because the pointer from getenv may not outlive the change to the
    // environment that follows.
    if (paper) saved_paper_ = paper;
    ::unsetenv("KV45_PAPER");
  }
  ~PdfPrinterTest() override {
    // An empty saved value stands for "was not set", so a variable that was set but empty comes
    // back unset.
    if (saved_paper_.empty())
      ::unsetenv("KV45_PAPER");
    else
      ::setenv("KV45_PAPER", saved_paper_.c_str(), 1);
  }
  // The job printed as one file.
  static std::string print(std::string_view job, const std::string& paper = "") {
    // An empty path means that no PDF was made. The check is an EXPECT because an ASSERT cannot be
    // used in a function that returns a value; the caller goes on with the empty path.
    const std::string path = test::print_as_pdf(job, paper);
    EXPECT_NE(path, "");
    return path;
  }

  // Tests mix its read and write calls with plain relative paths such as "out/nested", so both
  // have to lead to the same directory.
  test::TempDir dir;

 private:
  std::string saved_paper_;
};

// A chart without page ends (no NUMLINES.DAT): one header, then day after
// day, and one form feed at the end.
std::string continuous_chart_job() {
  std::string job = chart_job(1, "\x1b@");
  job.resize(job.size() - 3);  // without its form feed
  for (int d = 0; d < 100; ++d) job += "TUE   FEB " + std::to_string(d) + "   1995     I" + kCrLf;
  return job + "\f";
}

TEST_F(PdfPrinterTest, EachPrintoutKeepsItsTextPageByPage) {
  struct Case {
    const char* what;
    std::string job;
    int pages;
  };
  const Case cases[] = {
      {"chart, lasers/single sheet", chart_job(3, "\x1b@"), 3},
      {"chart, compressed", chart_job(2, "\x1b!\x04"), 2},
      {"chart, compressed bold", chart_job(2, "\x1b!\x14"), 2},
      {"chart without page ends", continuous_chart_job(), 3},
      {"cover sheet, near letter quality", cover_sheet_job(), 1},
      {"forecast, no style sequence", forecast_job(), 1},
      {"every code page 437 glyph", every_glyph_job(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pdf = print(c.job);
    const std::vector<PageText> pages = test::pdf_page_text(pdf);
    // The page count is written out by hand, so it still tells something if the expected text from
    // printout_page_text were split wrongly too.
    EXPECT_EQ(int(pages.size()), c.pages);
    EXPECT_EQ(pages, test::printout_page_text(c.job));
  }
}

TEST_F(PdfPrinterTest, StylesGiveTheirPitchSizeAndWeight) {
  // Seven lines, each in its own style: normal, bold by ESC E, condensed (0x04), condensed bold
  // (0x14), bold by double-strike (0x10), then an "x" in column 6 at normal and at condensed
  // pitch. Literals are split after a hex escape so that the digits do not become part of it.
  const std::string job =
      "\x1b@"
      "0123456789" +
      kCrLf +
      "\x1b"
      "E"
      "0123456789"
      "\x1b"
      "F" +
      kCrLf +
      "\x1b!\x04"
      "0123456789" +
      kCrLf +
      "\x1b!\x14"
      "0123456789" +
      kCrLf +
      "\x1b!\x10"
      "0123456789" +
      kCrLf +
      "\x1b@"
      "     x" +
      kCrLf +
      "\x1b!\x04"
      "     x" +
      kCrLf + "\f";
  const std::string pdf = print(job);
  struct Expected {
    // Points per character. 72 / 10 cpi is 7.2, and 80 of those make the 8 inch line of 576
    // points; at 4.2 points 137 characters fit into the same width.
    double pitch, size;
    bool bold;
  };
  // Condensed print is narrower, never lower.
  const Expected lines[] = {
      {7.2, 12, false}, {7.2, 12, true}, {4.2, 12, false}, {4.2, 12, true}, {7.2, 12, true},
  };
  // The list must match exactly, so condensed print has to come from the same two faces and not
  // from a third font.
  EXPECT_EQ(test::pdf_fonts(pdf),
            (std::vector<std::string>{"DejaVuSansMono embedded", "DejaVuSansMono-Bold embedded"}));
  const std::vector<test::PdfPage> pages = test::pdf_words(pdf);
  ASSERT_EQ(pages.size(), 1u);
  const std::vector<test::PdfWord>& words = pages[0].words;
  // Five lines of digits and two of "x". The sizes are asserted before the loop and the checks
  // after it index into both vectors.
  ASSERT_EQ(words.size(), 7u);
  const std::vector<test::PdfTextRun> runs = test::pdf_text_runs(pdf);
  ASSERT_EQ(runs.size(), 7u);
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(i);
    const test::PdfWord& w = words[i];
    EXPECT_NEAR(w.x_min, 18.0, 0.01) << "a quarter inch from the left edge";
    // Ten characters to a word, so a tenth of its width is the pitch.
    EXPECT_NEAR((w.x_max - w.x_min) / 10, lines[i].pitch, 0.01);
    // 72 points / 6 lines is 12 points a line, which puts the middle of line i at 12i + 6 from the
    // top: 6, 18, 30 and so on. The tolerance allows for glyphs that do not fill the line evenly.
    EXPECT_NEAR((w.y_min + w.y_max) / 2, 12.0 * double(i) + 6, 1.5) << "6 lines per inch";
    EXPECT_NEAR(w.y_max - w.y_min, words[0].y_max - words[0].y_min, 0.01) << "the full height";
    EXPECT_NEAR(runs[i].font_size, lines[i].size, 0.6);
    EXPECT_EQ(runs[i].bold, lines[i].bold);
  }
  // Five spaces come before the "x": 18 + 36 = 54 points at normal pitch, 18 + 21 = 39 condensed.
  EXPECT_NEAR(words[5].x_min, 18 + 5 * 7.2, 0.01) << "column 6 at 10 cpi";
  EXPECT_NEAR(words[6].x_min, 18 + 5 * 4.2, 0.01) << "column 6 condensed";
}

// The longest run of light pixels down the darkest column near `x_pt`,
// between the middles of the first and the last text line of page 1, when
// the PDF is rasterised at 144 dpi (2 pixels a point).
int longest_gap_down_a_rule(const std::string& pdf, double x_pt, int lines) {
  // With -gray and -singlefile the page goes to rule.pgm in the working directory, without a page
  // number in the name.
  test::command_output("pdftoppm -r 144 -gray -singlefile '" + pdf + "' rule 2>&1");
  std::ifstream file("rule.pgm", std::ios::binary);
  const std::string pgm((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int width = 0, height = 0, maxval = 0, header = 0;
  // %n stores how many characters were read but does not count as a conversion, so a good header
  // gives 3. If the tool wrote no file, the text is empty and the result is -1, which the caller's
  // comparison with 0 reports.
  if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maxval, &header) != 3) return -1;
  // Gray pixels are stored row by row, one byte each, from the byte after the single white space
  // that ends the header. The cast keeps values above 127 from turning negative where char is
  // signed.
  const auto pixel = [&](int x, int y) {
    return uint8_t(
        pgm[std::size_t(header + 1) + std::size_t(y) * std::size_t(width) + std::size_t(x)]);
  };
  // At 2 pixels a point a text line is 24 pixels high, so its middle is 12 pixels down. For 10
  // lines the scan runs from row 12 to row 228.
  const int top = 12, bottom = 24 * (lines - 1) + 12;
  int darkest = 0;
  // Searches 3 points to either side, since the bar's exact place within its column depends on the
  // glyph. If nothing is darker than column 0, the search stays there, and a blank margin then
  // counts as one gap over the full height.
  for (int x = int(x_pt * 2) - 6; x <= int(x_pt * 2) + 6; ++x)
    if (pixel(x, top) < pixel(darkest, top)) darkest = x;
  int gap = 0, longest = 0;
  for (int y = top; y <= bottom; ++y) {
    gap = pixel(darkest, y) < 128 ? 0 : gap + 1;
    longest = std::max(longest, gap);
  }
  return longest;
}

// The chart's median is a "|" on every line: on paper the bars join into
// one rule, in every print style.
TEST_F(PdfPrinterTest, BarsOnLinesBelowOneAnotherJoinIntoARule) {
  struct Case {
    const char* style;
    double x_pt;  // the middle of column 6
  };
  for (const Case c : {Case{"\x1b@", 18 + 5.5 * 7.2}, Case{"\x1b!\x04", 18 + 5.5 * 4.2},
                       Case{"\x1b!\x14", 18 + 5.5 * 4.2}}) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.style)));
    // The style is sent once and holds for all ten lines. A result of 0 means that there is not
    // one light pixel between the bars.
    std::string job = c.style;
    for (int i = 0; i < 10; ++i) job += "     |" + kCrLf;
    EXPECT_EQ(longest_gap_down_a_rule(print(job + "\f"), c.x_pt, 10), 0);
  }
}

TEST_F(PdfPrinterTest, PaperSizes) {
  std::string last_line = "TOP";
  for (int i = 0; i < 65; ++i) last_line += kCrLf;
  last_line += "BOTTOM\f";
  struct Case {
    const char* paper;  // KV45_PAPER
    double width, height;
  };
  for (const Case c : {Case{"", 612, 792}, Case{"letter", 612, 792}, Case{"a4", 595.3, 841.9}}) {
    SCOPED_TRACE(c.paper);
    const std::vector<test::PdfPage> pages = test::pdf_words(print(last_line, c.paper));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].width, c.width, 0.1);
    EXPECT_NEAR(pages[0].height, c.height, 0.1);
    ASSERT_EQ(pages[0].words.size(), 2u);
    const double bottom_line = (pages[0].words[1].y_min + pages[0].words[1].y_max) / 2;
    EXPECT_GT(bottom_line, 780.0) << "line 66 is the last sixth of 11 inches";
    EXPECT_LT(bottom_line, 792.0);
  }
  ::setenv("KV45_PAPER", "A4", 1);
  // The name is accepted in capitals as well as in the small letters used above.
  EXPECT_EQ(paper_from_environment(), Paper::a4);
  ::setenv("KV45_PAPER", "letter", 1);
  EXPECT_EQ(paper_from_environment(), Paper::letter);
}

TEST_F(PdfPrinterTest, EachJobIsANewFileNamedInTimeOrder) {
  ASSERT_TRUE(print_pdf_to_directory("A\f", "out/nested", Paper::letter, kWhen));
  ASSERT_TRUE(print_pdf_to_directory("B\f", "out/nested", Paper::letter, kWhen));
  // 61 seconds later, so the time stamp differs and the file sorts after the two that share a
  // second.
  ASSERT_TRUE(print_pdf_to_directory("C\f", "out/nested", Paper::letter, kWhen + 61));
  EXPECT_TRUE(print_pdf_to_directory("\x1b@\r\n", "out/nested", Paper::letter, kWhen))
      << "a job that puts nothing on paper succeeds";
  const std::vector<std::string> files = pdf_files("out/nested");
  ASSERT_EQ(files.size(), 3u) << "no file for the empty job, nothing else left";
  // File names carry local time. Working out the expected stamp with localtime_r lets the test
  // pass in any time zone.
  std::tm local{};
  ::localtime_r(&kWhen, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "KV45-%Y%m%d-%H%M%S", &local);
  EXPECT_EQ(files[0], std::string(stamp) + "-1.pdf");
  EXPECT_EQ(files[1], std::string(stamp) + "-2.pdf");
  const char* texts[] = {"A", "B", "C"};
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(test::pdf_page_text("out/nested/" + files[i]),
              std::vector<PageText>{PageText{texts[i]}});

  // A file already there keeps its bytes.
  std::filesystem::rename("out/nested/" + files[1], "out/nested/" + files[1] + ".old");
  // Number 1 still belongs to the first job and number 2 is now a file that the printer did not
  // write, so the next job of the same second must take 3.
  dir.write("out/nested/" + files[1], "mine");
  ASSERT_TRUE(print_pdf_to_directory("D\f", "out/nested", Paper::letter, kWhen));
  EXPECT_EQ(dir.read("out/nested/" + files[1]), "mine");
  EXPECT_TRUE(dir.exists("out/nested/" + std::string(stamp) + "-3.pdf"));
}

// Runs `print` in a child process whose files cannot grow past `limit`
// bytes, as on a full disk; its result.
bool print_with_file_size_limit(rlim_t limit, std::string_view job, const std::string& to) {
  // The limit is set in a child because a lowered hard limit would otherwise stay with the test
  // program for good.
  const pid_t pid = ::fork();
  // SIGXFSZ is ignored so that a write past the limit returns an error instead of killing the
  // child. The child leaves through _exit, which skips the exit handlers and the unflushed output
  // it inherited from the test program.
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit rl{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    ::_exit(print_pdf_to_directory(job, to, Paper::letter, kWhen) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child that was ended by a signal also counts as a failed print.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PdfPrinterTest, FailuresLeaveNoFile) {
  dir.write("plain-file", "x");
  EXPECT_FALSE(print_pdf_to_directory("A\f", "plain-file/out", Paper::letter, kWhen))
      << "a directory that cannot be made";
  EXPECT_FALSE(print_pdf_to_directory("A\f", "plain-file", Paper::letter, kWhen))
      << "a file, not a directory";
  EXPECT_FALSE(print_pdf_to_directory("A\f", "/proc/self", Paper::letter, kWhen))
      << "a directory not writable even for root";
  // Root is not held back by permission bits, so the read-only directory proves something for
  // other users only.
  if (::geteuid() != 0) {
    ASSERT_EQ(::mkdir("locked", 0555), 0);
    EXPECT_FALSE(print_pdf_to_directory("A\f", "locked", Paper::letter, kWhen));
    EXPECT_TRUE(pdf_files("locked").empty());
  }
  EXPECT_EQ(dir.read("plain-file"), "x");

  ASSERT_EQ(::mkdir("full", 0755), 0);
  EXPECT_FALSE(print_with_file_size_limit(4096, chart_job(20, "\x1b@"), "full"))
      << "the disk fills up while the file is written";
  EXPECT_TRUE(pdf_files("full").empty()) << "no file, no temporary one";
  // The same child process without a limit succeeds in the same directory, which shows that the
  // limit caused the failure above.
  EXPECT_TRUE(print_with_file_size_limit(RLIM_INFINITY, chart_job(1, "\x1b@"), "full"));
  EXPECT_EQ(pdf_files("full").size(), 1u);
}

TEST_F(PdfPrinterTest, TheLargestChartIsOneCompleteFile) {
  // 32,767 days at 58 a page.
  const std::string job = chart_job(565, "\x1b!\x04");
  const std::string pdf = print(job);
  const std::string info = test::command_output("pdfinfo '" + pdf + "' 2>&1");
  // The line break after the number makes sure that 565 is the whole number and not its first
  // digits.
  EXPECT_NE(info.find("Pages:           565\n"), std::string::npos) << info;
  const std::vector<PageText> expected = test::printout_page_text(job);
  // The first, a middle and the last page are compared one at a time; the page count above stands
  // for the rest.
  for (int page : {1, 283, 565})
    EXPECT_EQ(test::pdf_page_text(pdf, page, page),
              std::vector<PageText>{expected[std::size_t(page - 1)]})
        << page;
}

// A printout a user kept: two jobs appended to LPT1.PRN, a chart and a cover
// sheet.
std::string saved_printout() {
  // Nothing resets the printer between the two jobs, and the cover sheet begins one line down,
  // after the chart's closing form feed and line break.
  return chart_job(2, "\x1b!\x04") + cover_sheet_job();
}

TEST_F(PdfPrinterTest, ASavedPrintoutBecomesOnePdfOnStandardOutput) {
  const test::PdfPrinterRun run = test::run_pdf_printer({}, saved_printout());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  ASSERT_EQ(run.out.substr(0, 5), "%PDF-");
  dir.write("chart.pdf", run.out);
  EXPECT_EQ(test::pdf_page_text(dir.path() + "/chart.pdf"),
            test::printout_page_text(saved_printout()));
  EXPECT_EQ(pdf_files("."), std::vector<std::string>{"chart.pdf"}) << "nothing else written";

  dir.write("LPT1.PRN", saved_printout());
  // The order of the redirections matters: standard error is first tied to the captured output,
  // then standard output alone goes to /dev/full, where writes fail as on a full disk. The echo
  // adds the exit status, 1, to the text compared.
  EXPECT_EQ(test::command_output("'" + test::pdf_printer_path() +
                                 "' < LPT1.PRN 2>&1 > /dev/full; echo $?"),
            "no PDF written: No space left on device\n1\n")
      << "a full disk";

  const test::PdfPrinterRun empty = test::run_pdf_printer({}, "\x1b@\r\n");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "") << "nothing on paper, no PDF";
}

TEST_F(PdfPrinterTest, ACommandReceivesTheFinishedPdf) {
  // The shell reads the PDF from its standard input. Its $0 is written out too, to show which
  // shell ran the command.
  const test::PdfPrinterRun run = test::run_pdf_printer(
      {"--command", "cat > job.pdf; echo \"$0\" > shell.txt"}, "ON PAPER\r\n\f");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::pdf_page_text(dir.path() + "/job.pdf"), std::vector<PageText>{{"ON PAPER"}});
  EXPECT_EQ(dir.read("shell.txt"), "sh\n") << "run by /bin/sh";

  // The command reads the PDF to its end before it exits, so the status 3 cannot be mixed up with
  // a failure to write to it.
  EXPECT_EQ(test::run_pdf_printer({"--command", "cat > /dev/null; exit 3"}, "REFUSED\f").status, 3)
      << "the command's exit status";
  EXPECT_EQ(test::run_pdf_printer({"--command", "echo ran > ran.txt"}, "\x1b@\r\n").status, 0);
  EXPECT_FALSE(dir.exists("ran.txt")) << "nothing to print, no command";
}

TEST_F(PdfPrinterTest, TheProgramAnswersItsArgumentsAndTellsFailuresInOneLine) {
  const std::string usage =
      "Usage: kv45-pdfprint [--directory DIR | --command COMMAND] < PRINTOUT\n";
  struct Case {
    std::vector<std::string> args;
    // 2 goes with the usage text on standard error for wrong arguments, 1 with a printout that
    // could not be written, 0 with an answered question.
    int status;
    std::string out_start, err;
  };
  const Case cases[] = {
      {{"--help"}, 0, usage, ""},
      {{"--version"}, 0, "kv45-pdfprint (Kestravia) 4.5\n", ""},
      {{"--bogus"}, 2, "", usage},
      {{"--directory"}, 2, "", usage},
      {{"--directory", ""}, 2, "", usage},
      {{"--directory", "out", "extra"}, 2, "", usage},
      {{"--output", "out"}, 2, "", usage},
      {{"--directory", "plain-file"},
       1,
       "",
       "no PDF written: plain-file is not a writable directory\n"},
  };
  // Has to exist before the loop, since the last case names it as its directory.
  dir.write("plain-file", "x");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const test::PdfPrinterRun run = test::run_pdf_printer(c.args, "TEXT\f");
    EXPECT_EQ(run.status, c.status);
    // Compares just the beginning of the output; an empty out_start accepts whatever was written.
    EXPECT_EQ(run.out.substr(0, c.out_start.size()), c.out_start);
    EXPECT_EQ(run.err, c.err);
  }
  // No "out" was created either, although two of the refused command lines name it.
  EXPECT_EQ(pdf_files("."), std::vector<std::string>{"plain-file"});
  EXPECT_EQ(dir.read("plain-file"), "x");
}

}  // namespace
}  // namespace kv
