// kv45-chartdraw, the chart drawing program: a chart's data on standard
// input, its picture (SVG or PNG) on standard output.
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "chartdraw/draw_command.h"

int main(int argc, char** argv) {
  // A reader that goes away is a failure to report, not a reason to vanish.
  std::signal(SIGPIPE, SIG_IGN);
  return kv::run_chart_draw(argc, argv, STDIN_FILENO, STDOUT_FILENO, stderr);
}
