#pragma once
// The main program's shared state and the steps its screens hand on to.

#include <string>

#include "core/calendar.h"
#include "ui/console.h"
#include "ui/printer.h"

namespace kv {

enum class RequestKind { chart, forecast };
enum class ChartOutput { screen, printer };
enum class CoverSheet { no, yes };
enum class LineSpacing { single, double_spaced, double_with_lines };

struct ChartRequest {
  CalendarDate start_date;
  float start_day_number = 0;
  int16_t start_weekday = 0;
  std::string name;
  CalendarDate birth_date;
  int16_t birth_weekday = 0;
  int32_t days = 0;
  int16_t day_count = 1;
  CoverSheet cover_sheet = CoverSheet::no;
  ChartOutput output = ChartOutput::screen;
  LineSpacing spacing = LineSpacing::single;
};

// Each screen routine returns the step that follows it to the main loop.
enum class Step {
  redraw_main_menu,
  abandon_to_main_menu,
  return_to_main_menu,
  request_dialog,
  explanation,
  printer_setup,
  screen_blank,
  logo,
  database,
  compatibility,
  exit,
};

// The positions the forecast evaluation leaves for the forecast hand-off.
struct DayPositions {
  int16_t p = 50;
  int16_t e = 50;
  int16_t i = 50;
};

struct MainProgram {
  MainProgram(Console& c, Printer& p) : console(c), printer(p) {
    printer.set_wait_guard([&c] { c.look_for_f10(); });
  }
  Console& console;
  Printer& printer;
  RequestKind request_kind = RequestKind::chart;
  bool person_from_database = false;
  bool single_sheet = false;
  ChartRequest request;
  DayPositions forecast_positions;
  // A line the next menu shows on row 24 (a program that could not be started).
  std::string menu_notice;
  // Started by a module in its place: the session's menu was up already.
  bool started_by_module = false;
};

}  // namespace kv
