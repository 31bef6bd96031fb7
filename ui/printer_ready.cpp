#include "ui/printer_ready.h"

#include <optional>
#include <string>

#include "core/printer_settings.h"
#include "core/record_file.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

namespace {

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
constexpr int kMessageWidth = 42;
constexpr int kReasonRow = 21;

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
  con.use(palette::blue_background);
  if (v == ReadyVariant::explanation) {
    con.blank_rows(12, 20, 20, 41);
    return;
  }
  for (const Blank& b : chart_blanks) con.blank_rows(b.row, b.row, b.col, b.width);
}

void draw_panel(Console& con, ReadyVariant v) {
  clear_panel(con, v);
  con.at(look_of(v).colours, 12, kPanelCol, look_of(v).heading);
  int row = kBulletRow;
  for (const char* bullet : kBullets) con.at(row++, kPanelCol, bullet);
  con.at(palette::yellow_on_black, kPromptRow, 20, kPrompt);
}

// The printer's own reason, when it gave one, on the free row under the
// message, centred and cut to the message's width.
void show_reason(Console& con, const std::string& reason) {
  if (reason.empty()) return;
  const std::string text = fit_field(" " + reason + " ", kMessageWidth);
  const std::size_t used = text.find_last_not_of(' ') + 2;
  const std::size_t indent = used < std::size_t(kMessageWidth) ? (kMessageWidth - used) / 2 : 0;
  con.at(palette::yellow_on_blue, kReasonRow, kMessageCol,
         fit_field(std::string(indent, ' ') + text, kMessageWidth));
}

void show_failure(Console& con, ReadyVariant v, const PrinterFailure& failure) {
  show_reason(con, failure.reason);
  con.at(palette::blinking_failure, kMessageRow, kMessageCol, kFailure);
  if (v == ReadyVariant::chart) con.use(palette::yellow_on_blue);
}

// Runs the job once. The failure when the printer failed on the way. Any
// other way out (F10 and the like) gives the rest of the job up at once
// before it goes on to its handler.
std::optional<PrinterFailure> run_job(PrintChannel& printer, const std::function<void()>& job) {
  printer.reset();
  try {
    job();
    printer.flush();
    return std::nullopt;
  } catch (const PrinterFailure& failure) {
    return failure;
  } catch (...) {
    printer.give_up();
    throw;
  }
}

}  // namespace

bool prepare_printer(PrintChannel& printer) {
  const PrintStyle& style = print_style(read_setting(kStyleFile));
  // The channel goes to the port setting's device whatever the style; it is
  // bound first so that the style's bytes reach that device.
  printer.set_port(selected_port());
  printer.control(style.bytes);
  return style.single_sheet;
}

bool confirm_printer_ready(Console& console, PrintChannel& printer, ReadyVariant variant,
                           const std::function<void()>& job) {
  draw_panel(console, variant);
  bool reason_shown = false;
  for (;;) {
    if (console.wait_key() == key::esc) return false;
    console.at(palette::blue_background, kMessageRow, kMessageCol, std::string(kMessageWidth, ' '));
    if (reason_shown) console.at(kReasonRow, kMessageCol, std::string(kMessageWidth, ' '));
    const std::optional<PrinterFailure> failure = run_job(printer, job);
    if (!failure) return true;
    show_failure(console, variant, *failure);
    reason_shown = !failure->reason.empty();
  }
}

}  // namespace kv
