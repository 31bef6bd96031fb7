#pragma once
// kv45-chartdraw as a command: a chart feed on the input, its picture on the
// output; --help and --version answer; anything else is a usage error.

#include <cstdio>

namespace kv {

// Returns the exit status: 0; 1 when the feed is faulty or cannot be read,
// or the picture cannot be drawn or written; 2 for a usage error or a PNG
// for a terminal. Errors go to `err` as one line.
int run_chart_draw(int argc, const char* const argv[], int in_fd, int out_fd, std::FILE* err);

}  // namespace kv
