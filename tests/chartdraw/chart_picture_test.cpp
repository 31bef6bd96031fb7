// The pictures the chart drawing program draws from KV45's feeds: the PNG
// read back and looked at where the cycles are; the SVG as XML; the golden
// pictures of a week, a year and 32,767 days; the program's answers.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "chart_feeds.h"
#include "chartdraw/chart_layout.h"
#include "chartdraw/draw_command.h"
#include "picture_pixels.h"
#include "program_run.h"
#include "support/report_run.h"
#include "support/temp_dir.h"

#ifndef KV_PICTURE_GOLDEN_DIR
#error "KV_PICTURE_GOLDEN_DIR names the golden pictures' directory"
#endif

namespace kv::test {
namespace {

struct Drawn {
  int status = -1;
  std::string out, err;
};

// Returns a descriptor the caller has to close, set back to the start. Writing leaves the offset
// at the end, and without the rewind the command would find nothing to read. Empty bytes make an
// empty file to write into.
int memory_file(std::string_view bytes) {
  const int fd = ::memfd_create("chart-draw-test", MFD_CLOEXEC);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

// The drawing program's command, in this process.
Drawn draw(const std::string& feed, std::vector<const char*> args = {}) {
  // The command expects its own name as the first argument, so the callers pass their options
  // only.
  args.insert(args.begin(), "kv45-chartdraw");
  // Files in memory and not pipes: nothing reads the output until the command has returned, so a
  // picture larger than a pipe's buffer would block it for good.
  const int in = memory_file(feed), out = memory_file("");
  std::FILE* err = std::tmpfile();
  Drawn d;
  d.status = run_chart_draw(int(args.size()), args.data(), in, out, err);
  d.err = file_contents(err);
  std::fclose(err);
  std::ostringstream bytes;
  ::lseek(out, 0, SEEK_SET);
  char buf[65536];
  // The command leaves the offset after its last byte, hence the rewind before this loop. Reading
  // in binary pieces keeps the zero bytes of a PNG.
  for (ssize_t n; (n = ::read(out, buf, sizeof buf)) > 0;) bytes.write(buf, n);
  d.out = bytes.str();
  ::close(in);
  ::close(out);
  return d;
}

// `what` names the range in failure messages, and in the golden test it is also the picture's file
// name, so there it has to be fit for one.
struct Range {
  const char* what;
  CalendarDate from;
  int days;
};

// A week with a birthday, a month with New Year's Day, a year with Fridays
// the 13th: the ranges the curves are drawn for.
const Range kCurveRanges[] = {
    {"a week", {12, 9, 2026}, 7},
    {"a month", {1, 1, 2026}, 30},
    {"a year", {1, 1, 2026}, 365},
};

TEST(ChartPicture, PngShowsEachCurveWhereItsCycleIsAndTheMarksOnTheZeroLine) {
  for (const Range& r : kCurveRanges) {
    SCOPED_TRACE(r.what);
    const std::string feed = ada_feed(r.from, r.days, PictureFormat::png);
    const Drawn d = draw(feed);
    ASSERT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.err, "");
    const Pixels p = png_pixels(d.out);
    ASSERT_EQ(p.width, 960);
    ASSERT_EQ(p.height, 540);
    // The expected curves are computed from the very feed that was drawn, so a wrong feed would
    // not show here; the feed has its own tests.
    expect_curves_where_the_cycles_are(p, read_chart_feed(feed));
    expect_zero_line_and_critical_marks(p, read_chart_feed(feed));
  }
}

TEST(ChartPicture, PngHasTheSizeAskedForAndScalesTheDrawing) {
  // Twice the default 960x540 on each side. The same checks then have to hold at the larger size,
  // which a drawing left at its old scale would fail.
  const std::string feed = ada_feed({1, 1, 2026}, 30, PictureFormat::png, {1920, 1080});
  const Drawn d = draw(feed);
  ASSERT_EQ(d.status, 0) << d.err;
  const Pixels p = png_pixels(d.out);
  ASSERT_EQ(p.width * 10000 + p.height, 1920 * 10000 + 1080);
  expect_curves_where_the_cycles_are(p, read_chart_feed(feed));
  expect_zero_line_and_critical_marks(p, read_chart_feed(feed));
}

TEST(ChartPicture, LongRangesShowTheCriticalDaysWhereTheCurvesWouldMerge) {
  // 32767 days on 960 pixels are more than 34 days to a pixel, longer than the longest cycle of 33
  // days, so a curve would go through a whole period within one column.
  const std::string feed = ada_feed({12, 10, 1815}, 32767, PictureFormat::png);
  const ChartFeed read = read_chart_feed(feed);
  const ChartLayout layout = chart_layout(read);
  EXPECT_FALSE(layout.curves);
  EXPECT_EQ(layout.least_marks, 3);
  const Drawn d = draw(feed);
  ASSERT_EQ(d.status, 0) << d.err;
  const Pixels p = png_pixels(d.out);
  expect_zero_line_and_critical_marks(p, read);
  // No curve anywhere in the plot: the emotional cycle's magenta only in the
  // legend and at the marks.
  int magenta = 0;
  // The scan starts at 0.9 because y grows downwards and higher values have the smaller y.
  // Stopping at 0.3 keeps it above the zero line, where the marks bring the same magenta into the
  // plot.
  for (int y = int(layout.y_of(0.9)); y < int(layout.y_of(0.3)); ++y)
    for (int x = int(layout.plot.left); x < int(layout.plot.right); ++x)
      magenta += colour_near(p, x, y, 0xaa00aa, 0);
  EXPECT_EQ(magenta, 0);
}

// An SVG checked by python3's XML parser: well-formed, the root's size and
// view, the title and description first, nothing that runs or loads.
constexpr const char* kSvgCheck = R"PY(
import sys, xml.dom.minidom
doc = xml.dom.minidom.parse(sys.argv[1])
svg = doc.documentElement
assert svg.tagName == "svg", svg.tagName
print(svg.getAttribute("width"), svg.getAttribute("height"), svg.getAttribute("viewBox"))
children = [n for n in svg.childNodes if n.nodeType == n.ELEMENT_NODE]
for n in children[:2]:
    print(n.tagName + ": " + "".join(t.data for t in n.childNodes))
for tag in ("script", "foreignObject", "image", "iframe", "a", "style"):
    assert not doc.getElementsByTagName(tag), tag
for n in doc.getElementsByTagName("*"):
    for name, value in n.attributes.items():
        assert not name.startswith("on"), name
        if name.endswith("href"):
            assert value.startswith("#"), value
        assert "url(" not in value or value.startswith("url(#"), value
print("ok")
)PY";

TEST(ChartPicture, SvgIsSelfContainedXmlWithATitleAndADescription) {
  ChartRequest request = ada_chart({1, 1, 2026}, 30);
  // The ampersand and the angle brackets have to be escaped in the SVG. The parser undoes the
  // escapes, so the title below is expected as plain text.
  request.name = "A&B <C>";
  const Drawn d = draw(chart_picture_feed(request, PictureFormat::svg, {1200, 700}));
  ASSERT_EQ(d.status, 0) << d.err;
  const TempDir dir;
  dir.write("chart.svg", d.out);
  dir.write("check.py", kSvgCheck);
  // The script runs in the temporary directory, so the bare file names are found. A failed assert
  // in it gives a non-zero status, and its traceback is shown by the check that follows.
  const ProgramRun check = run_program({"python3", "check.py", "chart.svg"}, dir.path());
  ASSERT_EQ(check.status, 0) << check.err;
  // The script prints four lines: the root's attributes, its first two elements and "ok". Finding
  // "ok" on the fourth also shows that neither the title nor the description holds a line end.
  std::istringstream lines(check.out);
  std::string size, title, desc, ok;
  std::getline(lines, size);
  std::getline(lines, title);
  std::getline(lines, desc);
  std::getline(lines, ok);
  EXPECT_EQ(size, "1200px 700px 0 0 1200 700");
  EXPECT_EQ(title, "title: Biorhythm chart of A&B <C>");
  EXPECT_EQ(desc.rfind("desc: Biorhythm chart of A&B <C>, born Sunday, 10 December 1815: the "
                       "physical (23 days), emotional (28 days) and intellectual (33 days) cycles",
                       0),
            0u)
      << desc;
  EXPECT_NE(desc.find("Critical days: 2026-01-02 I+, 2026-01-05 P+, 2026-01-11 E*"),
            std::string::npos)
      << desc;
  EXPECT_EQ(ok, "ok");
}

// One golden picture for each kind of range, written anew with
// KV_UPDATE_GOLDENS=1; a picture that differs is left in the build tree.
TEST(ChartPicture, GoldenPicturesOfAWeekAYearAndALifetime) {
  const Range ranges[] = {
      {"week", {12, 9, 2026}, 7},
      {"year", {1, 1, 2026}, 365},
      {"lifetime", {12, 10, 1815}, 32767},
  };
  // Only the presence of the variable counts, so setting it to 0 rewrites the golden pictures too.
  const bool update = std::getenv("KV_UPDATE_GOLDENS") != nullptr;
  for (const Range& r : ranges) {
    const Drawn d = draw(ada_feed(r.from, r.days, PictureFormat::png));
    ASSERT_EQ(d.status, 0) << d.err;
    const std::string golden = std::string(KV_PICTURE_GOLDEN_DIR) + "/" + r.what + ".png";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is opened again below. An updating run therefore compares each picture with
    // itself.
    if (update) std::ofstream(golden, std::ios::binary) << d.out;
    std::ifstream in(golden, std::ios::binary);
    std::ostringstream expected;
    expected << in.rdbuf();
    const double share = differing_share(png_pixels(d.out), png_pixels(expected.str()));
    // Allows for small differences: of the 960 x 540 = 518400 pixels, 1036 may differ and 1037 are
    // too many.
    if (share > 0.002) {
      const std::string actual_dir = KV_PICTURE_ACTUAL_DIR;
      // An ofstream does not create directories, so this one is made first. The quotes keep a path
      // with spaces in one piece.
      std::system(("mkdir -p '" + actual_dir + "'").c_str());
      std::ofstream(actual_dir + "/" + r.what + ".png", std::ios::binary) << d.out;
      ADD_FAILURE() << r.what << ": " << share * 100 << " % of the pixels differ from " << golden
                    << "; this picture is in " << actual_dir;
    }
  }
}

TEST(ChartDrawCommand, AnswersHelpVersionAndRefusesOtherArguments) {
  const Drawn help = draw("", {"--help"});
  // The feed given is empty, which is a fault when a picture is asked for; status 0 shows that the
  // option is answered without needing a feed.
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: kv45-chartdraw < FEED > PICTURE\n", 0), 0u);
  const Drawn version = draw("", {"--version"});
  EXPECT_EQ(version.out, "kv45-chartdraw (Kestravia) 4.5\n");
  // The picture's size comes with the feed, so even --size is refused here, and so is an option
  // with a value it does not take. Status 2 means wrong use, status 1 a picture that could not be
  // drawn.
  for (const char* arg : {"--size", "-", "--help=1"}) {
    const Drawn bad = draw("", {arg});
    EXPECT_EQ(bad.status, 2) << arg;
    EXPECT_EQ(bad.err, "Usage: kv45-chartdraw < FEED > PICTURE\n");
    EXPECT_EQ(bad.out, "");
  }
}

TEST(ChartDrawCommand, AFaultyFeedIsOneLineAndNoPicture) {
  std::string feed = ada_feed({1, 1, 2026}, 3, PictureFormat::png);
  // Cuts off the closing "end" line, as a feed broken off in transfer would lack it. The line
  // number expected below depends on how many lines the feed has, so it moves when the feed gains
  // an item.
  feed.resize(feed.size() - 4);
  const Drawn d = draw(feed);
  EXPECT_EQ(d.status, 1);
  EXPECT_EQ(d.out, "");
  EXPECT_EQ(d.err,
            "no picture drawn: line 14 of the feed: it ends before "
            "its end line\n");
}

TEST(ChartDrawCommand, APngIsNotWrittenToATerminalNorAnSvgToAFileItCannotWrite) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  const int in = memory_file(ada_feed({1, 1, 2026}, 3, PictureFormat::png));
  std::FILE* err = std::tmpfile();
  // The name alone, without options, asks for a picture; both runs below use it.
  const char* args[] = {"kv45-chartdraw"};
  EXPECT_EQ(run_chart_draw(1, args, in, slave, err), 2);
  EXPECT_EQ(file_contents(err), "no picture drawn: a PNG does not go to a terminal\n");
  std::fclose(err);
  ::close(in);
  ::close(master);
  ::close(slave);

  const TempDir dir;
  dir.write("read-only", "");
  const int svg_in = memory_file(ada_feed({1, 1, 2026}, 3, PictureFormat::svg));
  // The file's permissions are ordinary; it is the descriptor that is open for reading only.
  // Writing to it fails with EBADF for root as well, which a permission bit would not ensure.
  const int read_only = ::open((dir.path() + "/read-only").c_str(), O_RDONLY);
  std::FILE* svg_err = std::tmpfile();
  // A failed write gives status 1, unlike the 2 for a PNG sent to a terminal, which is refused as
  // wrong use.
  EXPECT_EQ(run_chart_draw(1, args, svg_in, read_only, svg_err), 1);
  EXPECT_EQ(file_contents(svg_err), "no picture drawn: cannot write it: Bad file descriptor\n");
  std::fclose(svg_err);
  ::close(svg_in);
  ::close(read_only);
}

}  // namespace
}  // namespace kv::test
