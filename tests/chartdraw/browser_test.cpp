// The SVG as a browser shows it: rendered by headless Chromium (Debian's
// chromium, or the one KV_TEST_CHROMIUM names), its screenshot looked at as
// the PNG is, and compared with the PNG of the same chart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "chart_feeds.h"
#include "chartdraw/picture_output.h"
#include "picture_pixels.h"
#include "program_run.h"
#include "support/temp_dir.h"

namespace kv::test {
namespace {

std::string chromium_path() {
  if (const char* set = std::getenv("KV_TEST_CHROMIUM"); set && *set) return set;
  for (const char* name : {"chromium", "chromium-browser"})
    if (std::string found = find_in_path(name); !found.empty()) return found;
  return "";
}

std::string picture(const std::string& feed) {
  std::string bytes;
  EXPECT_TRUE(write_picture(read_chart_feed(feed), [&bytes](std::string_view b) {
    bytes += b;
    return true;
  }));
  return bytes;
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The SVG opened as a file by headless Chromium in a window of its size;
// the screenshot's pixels.
Pixels rendered_by_chromium(const std::string& svg, int width, int height) {
  const std::string chromium = chromium_path();
  if (chromium.empty()) {
    ADD_FAILURE() << "no chromium in PATH (Debian: chromium; make test installs it) and no "
                     "KV_TEST_CHROMIUM";
    return {};
  }
  const TempDir dir;
  dir.write("chart.svg", svg);
  std::vector<std::string> argv = {
      chromium,
      "--headless",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--user-data-dir=" + dir.path() + "/profile",
      "--hide-scrollbars",
      "--force-device-scale-factor=1",
      "--window-size=" + std::to_string(width) + "," + std::to_string(height),
      "--screenshot=" + dir.path() + "/shot.png",
      "file://" + dir.path() + "/chart.svg"};
  // Chromium refuses to start as root without its sandbox turned off.
  if (::geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
  const ProgramRun run = run_program(argv, dir.path(), "", {"HOME=" + dir.path()});
  EXPECT_EQ(run.status, 0) << run.err;
  Pixels shot = png_pixels(file_bytes(dir.path() + "/shot.png"));
  EXPECT_EQ(shot.width * 10000 + shot.height, width * 10000 + height) << run.err;
  return shot;
}

TEST(ChartInBrowser, ChromiumShowsTheCurvesWhereTheCyclesAreAndTheMarks) {
  struct Case {
    CalendarDate from;
    int days;
    PictureSize size;
  };
  for (const Case& c : {Case{{12, 9, 2026}, 7, {960, 540}}, Case{{1, 1, 2026}, 30, {960, 540}},
                        Case{{1, 1, 2026}, 365, {1280, 720}}}) {
    SCOPED_TRACE(std::to_string(c.days) + " days");
    const std::string feed = ada_feed(c.from, c.days, PictureFormat::svg, c.size);
    const Pixels shot = rendered_by_chromium(picture(feed), c.size.width, c.size.height);
    if (shot.rgb.empty()) return;
    expect_curves_where_the_cycles_are(shot, read_chart_feed(feed));
    expect_zero_line_and_critical_marks(shot, read_chart_feed(feed));
  }
}

TEST(ChartInBrowser, TheSvgInChromiumLooksLikeThePngOfTheSameChart) {
  for (const int days : {30, 32767}) {
    const std::string svg = picture(ada_feed({12, 10, 1815}, days, PictureFormat::svg));
    const std::string png = picture(ada_feed({12, 10, 1815}, days, PictureFormat::png));
    const Pixels shot = rendered_by_chromium(svg, 960, 540);
    if (shot.rgb.empty()) return;
    EXPECT_LT(differing_blocks(shot, png_pixels(png)), 0.002) << days << " days";
  }
}

}  // namespace
}  // namespace kv::test
