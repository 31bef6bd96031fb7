/*
 * Runs the command: answers --help and --version, or reads a whole feed from one descriptor and
 * writes its picture to another. The exit status is 0 on success, 1 when reading, parsing, drawing
 * or writing fails, and 2 for wrong use. Messages go to err, apart from the picture.
 */
#include "chartdraw/draw_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "chartdraw/chart_feed.h"
#include "chartdraw/picture_output.h"
#include "platform/descriptor_write.h"

#ifndef KV_VERSION
#error "KV_VERSION names the release, e.g. \"4.5\""
#endif

namespace kv {

namespace {

constexpr const char* kUsage = "Usage: kv45-chartdraw < FEED > PICTURE\n";

constexpr const char* kHelpText =
    "Usage: kv45-chartdraw < FEED > PICTURE\n"
    "Kestravia's chart drawing program: reads a biorhythm chart's data in the\n"
    "form KV45 chart --format svg or png sends (man kv45-chartdraw) and writes\n"
    "its picture, an SVG or a PNG, to standard output.\n"
    "\n"
    "  --help               show this help and exit\n"
    "  --version            show the version and exit\n";

constexpr const char* kVersionText = "kv45-chartdraw (Kestravia) " KV_VERSION "\n";

std::optional<std::string> read_all(int fd) {
  std::string bytes;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) return bytes;
    // A signal that interrupts the read is no failure; it is tried again.
    if (n < 0 && errno == EINTR) continue;
    // errno is left as read set it, because the caller prints it.
    if (n < 0) return std::nullopt;
    bytes.append(buf, std::size_t(n));
  }
}

int answer(const char* text, int out_fd, std::FILE* err) {
  // write_all gives 0 on success and otherwise an error number.
  if (write_all(out_fd, text) == 0) return 0;
  std::fputs("kv45-chartdraw: cannot write to standard output\n", err);
  return 1;
}

}  // namespace

int run_chart_draw(int argc, const char* const argv[], int in_fd, int out_fd, std::FILE* err) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") return answer(kHelpText, out_fd, err);
  if (argc == 2 && std::string_view(argv[1]) == "--version")
    return answer(kVersionText, out_fd, err);
  if (argc != 1) {
    std::fputs(kUsage, err);
    return 2;
  }
  const std::optional<std::string> text = read_all(in_fd);
  if (!text) {
    std::fprintf(err, "no picture drawn: the feed cannot be read: %s\n", std::strerror(errno));
    return 1;
  }
  try {
    const ChartFeed feed = read_chart_feed(*text);
    // This has to wait until the feed is parsed, as the format is named in it. An SVG is text and
    // may go to a terminal.
    if (feed.kind == PictureKind::png && ::isatty(out_fd)) {
      std::fputs("no picture drawn: a PNG does not go to a terminal\n", err);
      return 2;
    }
    // Tells the two failures apart afterwards: still 0 when write_picture fails means the drawing
    // failed, not the writing.
    int write_errno = 0;
    const bool written = write_picture(feed, [out_fd, &write_errno](std::string_view bytes) {
      write_errno = write_all(out_fd, bytes);
      // A false return reports to write_picture that the bytes could not be written.
      return write_errno == 0;
    });
    if (!written) {
      std::fprintf(err, "no picture drawn: %s\n",
                   write_errno
                       ? (std::string("cannot write it: ") + std::strerror(write_errno)).c_str()
                       : "the drawing failed");
      return 1;
    }
  } catch (const FeedFault& f) {
    std::fprintf(err, "no picture drawn: %s\n", f.what());
    return 1;
  }
  return 0;
}

}  // namespace kv
