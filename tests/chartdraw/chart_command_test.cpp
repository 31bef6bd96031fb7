// KV45 chart --format svg and png: the picture the command has the chart
// drawing program draw, where it goes, and the one-line errors.

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chart_feeds.h"
#include "picture_pixels.h"
#include "support/report_run.h"
#include "support/temp_dir.h"

#ifndef KV_CHART_DRAW
#error "KV_CHART_DRAW names the chart drawing program"
#endif

namespace kv::test {
namespace {

// Where the build put the chart drawing program.
std::string program_directory() {
  // The directory is what stands before the last slash: /b/draw/prog gives /b/draw. The path has
  // to hold a slash, as without one rfind gives npos and substr returns the whole string.
  const std::string path = KV_CHART_DRAW;
  return path.substr(0, path.rfind('/'));
}

// The extra options follow a fixed person and first day. No --days is among the fixed ones, so a
// test that leaves it out gets the command's default range.
std::vector<std::string> ada_chart_args(std::vector<std::string> more) {
  std::vector<std::string> args = {"chart",      "--name", "Ada Lovelace", "--born",
                                   "1815-12-10", "--from", "2026-01-01"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST(ChartCommand, PngToAFileShowsTheCyclesOfTheChart) {
  const TempDir dir;
  // The output name is relative and is read back through `dir`, so the test depends on the command
  // running inside that directory.
  const ReportRun r = run_report(ada_chart_args({"--format", "png", "--output", "chart.png"}),
                                 report_environment(program_directory()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  const Pixels p = png_pixels(dir.read("chart.png"));
  // Width and height are packed into one number, here 9600540, so that a single comparison checks
  // both and a failure shows both.
  ASSERT_EQ(p.width * 10000 + p.height, 960 * 10000 + 540);
  // The default range is 30 days, as the other forms of the chart have.
  const ChartFeed feed = read_chart_feed(ada_feed({1, 1, 2026}, 30, PictureFormat::png));
  // The expected positions come from a feed built in this process for the same birth date and
  // first day, not from anything the command reported.
  expect_curves_where_the_cycles_are(p, feed);
  expect_zero_line_and_critical_marks(p, feed);
}

TEST(ChartCommand, SvgToStandardOutputAtTheSizeAskedFor) {
  const TempDir dir;
  const ReportRun r =
      run_report(ada_chart_args({"--days", "90", "--format", "svg", "--size", "1280x720"}),
                 report_environment(program_directory()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("width=\"1280px\" height=\"720px\" viewBox=\"0 0 1280 720\""),
            std::string::npos);
  EXPECT_NE(r.out.find("<title>Biorhythm chart of Ada Lovelace</title>"), std::string::npos)
      << r.out.substr(0, 400);
  // January, February and March 2026 have 31 + 28 + 31 = 90 days, so a range that counts its first
  // day ends on 31 March.
  EXPECT_NE(r.out.find("90 days from Thursday, 1 January 2026 to Tuesday, 31 March 2026"),
            std::string::npos);
}

TEST(ChartCommand, RefusalsAreOneLineAndLeaveNoFile) {
  struct Case {
    std::vector<std::string> more;
    std::string err;
  };
  // The first three sizes are faulty in themselves. 960x540 is a good size, refused because no
  // picture format was asked for, and --cover is refused because svg has no cover sheet.
  const Case cases[] = {
      {{"--format", "png", "--size", "0x0"},
       "KV45 chart: --size 0x0: the size is WIDTHxHEIGHT in pixels, each side 200 to 4096\n"},
      {{"--format", "svg", "--size", "100000x100000"},
       "KV45 chart: --size 100000x100000: the size is WIDTHxHEIGHT in pixels, each side 200 to "
       "4096\n"},
      {{"--format", "png", "--size", "960"},
       "KV45 chart: --size 960: the size is WIDTHxHEIGHT in pixels, each side 200 to 4096\n"},
      {{"--size", "960x540"},
       "KV45 chart: --size: the picture's size is in the svg and png forms only\n"},
      {{"--format", "svg", "--cover"},
       "KV45 chart: --cover: the cover sheet is in the text and pdf forms only\n"},
  };
  for (const Case& c : cases) {
    const TempDir dir;
    std::vector<std::string> more = c.more;
    // Each case names an output file, so that the check below can tell a refusal that came in time
    // from one that left a file behind.
    more.insert(more.end(), {"--output", "chart.out"});
    const ReportRun r = run_report(ada_chart_args(more), report_environment(program_directory()));
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(dir.exists("chart.out")) << c.err;
  }
  const ReportRun forecast =
      run_report({"forecast", "--name", "Ada", "--born", "1815-12-10", "--format", "png"});
  EXPECT_EQ(forecast.status, 2);
  // rfind with position 0 matches at the start only, so this pins the beginning of the message and
  // leaves its wording after the colon open.
  EXPECT_EQ(forecast.err.rfind("KV45 forecast: --format png: ", 0), 0u) << forecast.err;
}

TEST(ChartCommand, APngDoesNotGoToATerminalNorWithoutTheDrawingProgram) {
  int master = -1, slave = -1;
  // The slave end of a pseudo-terminal counts as a terminal, so the refusal can be tested where
  // the test itself runs without one.
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  std::FILE* err = std::tmpfile();
  const std::vector<std::string> png = ada_chart_args({"--format", "png"});
  EXPECT_EQ(run_report_command(png, report_environment(program_directory()), slave, err), 2);
  EXPECT_EQ(file_contents(err),
            "KV45 chart: --format png: a PNG goes to a file (--output FILE) or a pipe, not to "
            "the terminal\n");
  std::fclose(err);
  ::close(master);
  ::close(slave);

  const TempDir dir;
  // The environment now points at the temporary directory, which holds no drawing program. The
  // start fails with status 1, while the refused options above give 2.
  const ReportRun missing = run_report(ada_chart_args({"--format", "svg", "--output", "chart.svg"}),
                                       report_environment(dir.path()));
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "KV45 chart: --format svg: the chart drawing program " + dir.path() +
                             "/kv45-chartdraw cannot be started: No such file or directory\n");
  EXPECT_FALSE(dir.exists("chart.svg"));
}

}  // namespace
}  // namespace kv::test
