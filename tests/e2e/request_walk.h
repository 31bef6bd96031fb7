#pragma once
// The walks most end-to-end tests begin with, each key typed once the
// screen shows the question it answers.

#include <string>

#include "tmux_session.h"

namespace kv::e2e {

// From the logo to the main menu.
void walk_to_main_menu(TmuxSession& t);

// From the main menu through a chart (menu key "b") or forecast ("f")
// request: its date, the typed name and the birth date. Ends once the
// question after the birth date shows.
void walk_request(TmuxSession& t, const std::string& menu_key, const std::string& date,
                  const std::string& name, const std::string& birth);

// From the chart's day count: `days`, no cover sheet, the printer, single
// spacing, then a key at the readiness panel, which starts the printout.
void walk_to_printout(TmuxSession& t, const std::string& days);

}  // namespace kv::e2e
