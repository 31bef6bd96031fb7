/*
 * Asks the user to ready the printer, then runs a print job, and repeats until the job succeeds or
 * ESC is pressed. confirm_printer_ready() draws the panel once; each other key clears the message
 * row and calls run_job(), and a PrinterFailure during the job brings the failure message and
 * another wait. The job can therefore run several times, so it must be able to start again from
 * the beginning.
 */
#include <string>

#include "core/console.h"
#include "core/printer.h"
#include "core/printer_settings.h"

namespace kv {

namespace {

constexpr Scheme kPanelBackground{{-1, 1}, {-1, 0}};
constexpr Scheme kPromptColours{{14, 0}, {7, 0}};
constexpr Scheme kFailureColours{{30, 0}, {23, 0}};
constexpr Scheme kAfterFailureChart{{14, 1}, {7, 0}};

constexpr const char* kBullets[] = {
    "          * Powered up                 ",
    "          * Loaded with paper          ",
    "          * On line                    ",
};
constexpr int kBulletRow = 14;
constexpr int kPanelCol = 21;
constexpr const char* kPrompt = " Press ANY KEY to Print or <ESC> to abort ";
constexpr const char* kFailure = " PRINTER IS NOT RESPONDING - PLEASE CHECK ";
constexpr int kPromptRow = 18;
constexpr int kMessageRow = 20;
constexpr int kMessageCol = 20;
// The width of kFailure, so that blanking the row removes the whole message.
constexpr int kMessageWidth = 42;

struct Blank {
  int row, col, width;
};

struct PanelLook {
  const char* heading;
  Scheme colours;
};

const PanelLook& look_of(ReadyVariant v) {
  static const PanelLook chart{"   Please make sure the printer is:     ", {{11, 1}, {7, 0}}};
  static const PanelLook explanation{"   Please make sure the printer is:    ", {{11, 1}, {0, 7}}};
  return v == ReadyVariant::chart ? chart : explanation;
}

void clear_panel(Console& con, ReadyVariant v) {
  static constexpr Blank chart_blanks[] = {
      {12, 20, 41}, {14, 20, 41}, {17, 20, 41}, {19, 20, 41}, {21, 30, 22}};
  con.use(kPanelBackground);
  if (v == ReadyVariant::explanation) {
    // Rows 12 to 20 go as one block here, while the chart clears only the five listed strips.
    con.blank_rows(12, 20, 20, 41);
    return;
  }
  for (const Blank& b : chart_blanks) con.blank_rows(b.row, b.row, b.col, b.width);
}

void draw_panel(Console& con, ReadyVariant v) {
  clear_panel(con, v);
  con.use(look_of(v).colours);
  con.at(12, kPanelCol, look_of(v).heading);
  int row = kBulletRow;
  for (const char* bullet : kBullets) con.at(row++, kPanelCol, bullet);
  con.use(kPromptColours);
  con.at(kPromptRow, 20, kPrompt);
}

void show_failure(Console& con, ReadyVariant v) {
  con.use(kFailureColours);
  con.at(kMessageRow, kMessageCol, kFailure);
  if (v == ReadyVariant::chart) con.use(kAfterFailureChart);
}

// Runs the job once. False when the printer failed on the way. Any other way
// out (F10 and the like) ends the job at the device with what was sent so far
// before it goes on to its handler.
bool run_job(Printer& printer, const std::function<void()>& job) {
  printer.reset();
  try {
    job();
    // A failure raised by flush() counts as a failed job too.
    printer.flush();
    return true;
  } catch (const PrinterFailure&) {
    return false;
  } catch (...) {
    try {
      // A printer failure while finishing is dropped, so that the throw below passes on the job's
      // own exception.
      printer.finish();
    } catch (const PrinterFailure&) {
    }
    throw;
  }
}

}  // namespace

bool confirm_printer_ready(Console& console, Printer& printer, ReadyVariant variant,
                           const std::function<void()>& job) {
  draw_panel(console, variant);
  for (;;) {
    // The same wait serves the first prompt and each retry, so ESC can abort after a failure too.
    if (console.wait_key() == key::esc) return false;
    console.use(kPanelBackground);
    console.at(kMessageRow, kMessageCol, std::string(kMessageWidth, ' '));
    if (run_job(printer, job)) return true;
    show_failure(console, variant);
  }
}

}  // namespace kv
