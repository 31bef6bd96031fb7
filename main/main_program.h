#pragma once
// The main program's shared state and the steps its screens hand on to.

#include <string>

#include "core/chart_request.h"
#include "ui/console.h"
#include "ui/print_channel.h"

namespace kv {

enum class RequestKind { chart, forecast };

// Each screen routine returns the step that follows it to the main loop.
enum class Step {
  redraw_main_menu,
  abandon_to_main_menu,
  return_to_main_menu,
  request_dialog,
  name_list,            // the picker of the request's person
  back_from_name_list,  // the menu's frames again, then the dialog with the picked person
  show_chart,           // the request's chart on the screen
  print_chart,          // the request's print job
  forecast,             // the request's forecast day, handed to the forecast
  explanation,
  printer_setup,
  screen_blank,
  logo,
  database,
  compatibility,
  exit,
};

struct MainProgram {
  MainProgram(Console& c, PrintChannel& p) : console(c), printer(p) {}
  Console& console;
  PrintChannel& printer;
  RequestKind request_kind = RequestKind::chart;
  bool single_sheet = false;
  ChartRequest request;
  DayPositions forecast_positions;
  // A line the next menu shows on row 24 (a program that could not be started).
  std::string menu_notice;
  // Started by a module in its place: the session's menu was up already.
  bool started_by_module = false;
};

}  // namespace kv
