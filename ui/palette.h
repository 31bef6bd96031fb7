#pragma once
// The one palette: every colour choice of every screen, as the pair a colour
// display shows and the pair a monochrome display shows.

namespace kv {

// A colour pair: foreground 0-31 (16-31 blink), background 0-7 (10 and 12
// allowed for title boxes). A negative value leaves that colour as it is.
struct Pair {
  int fg = -1;
  int bg = -1;
};

// A colour choice with a pair for colour displays and one for monochrome.
struct Scheme {
  Pair colour;
  Pair mono;
};

inline constexpr Scheme both(Pair p) {
  return {p, p};
}

namespace palette {

// Texts and backgrounds shared by the framed screens.
inline constexpr Scheme cyan_on_blue{{11, 1}, {7, 0}};      // menu and dialog texts
inline constexpr Scheme white_on_blue{{15, 1}, {15, 0}};    // titles, entries, typed digits
inline constexpr Scheme yellow_on_blue{{14, 1}, {7, 0}};    // frames and framed prompts
inline constexpr Scheme yellow_on_black{{14, 0}, {7, 0}};   // hints, prompts, the screen chart
inline constexpr Scheme blue_background{{-1, 1}, {-1, 0}};  // behind framed screens
inline constexpr Scheme black_background = both({-1, 0});   // a screen cleared to black
inline constexpr Scheme grey_on_blue{{7, 1}, {7, 0}};       // the main menu's frame
inline constexpr Scheme bright_white{{15, -1}, {15, -1}};   // highlighted letters and marks
inline constexpr Pair bright_letter{15, -1};                // hot letters of a command line
inline constexpr Scheme yellow_text{{14, -1}, {7, -1}};     // a chart day's date prefix

// The screen chart's plot letters.
inline constexpr Scheme chart_physical{{11, -1}, {7, -1}};
inline constexpr Scheme chart_emotional{{5, -1}, {7, -1}};
inline constexpr Scheme chart_intellectual = yellow_text;

// Title boxes.
inline constexpr Scheme black_on_grey = both({0, 7});      // the main menu's title
inline constexpr Scheme white_on_green{{15, 10}, {7, 0}};  // the request dialog's title
inline constexpr Scheme white_on_red{{15, 12}, {0, 7}};    // the explanation's output question

// Messages.
inline constexpr Scheme white_on_black = both({15, 0});      // a rejected date, a file fault
inline constexpr Scheme blinking_failure{{30, 0}, {23, 0}};  // the printer is not responding

// The printer setup menu.
inline constexpr Scheme white_on_green_title{{15, 10}, {15, 0}};  // its title box
inline constexpr Scheme green_on_blue{{10, 1}, {7, 0}};           // its check marks

// The screen around the main menu's frame.
inline constexpr Scheme black_on_black = both({0, 0});

// The name list screen.
inline constexpr Scheme blue_on_black{{1, 0}, {7, 0}};  // its background
inline constexpr Scheme blue_on_cyan{{1, 3}, {0, 7}};   // its title
inline constexpr Scheme black_on_cyan{{0, 3}, {7, 0}};  // its command line

// The logo.
inline constexpr Scheme blue_bars{{1, 1}, {7, 7}};
inline constexpr Scheme version_text{{15, 1}, {0, 7}};
inline constexpr Pair blinking_mark{31, 0};

// The window boxes around the hand-over between the programs (their colour
// byte is the pair's background * 16 + foreground), and their texts.
inline constexpr Scheme forecast_question_box = both({15, 0});  // "Print Forecast to"
inline constexpr Scheme forecast_wait_box = both({14, 0});      // KV45MOD2's "Please Wait"
inline constexpr Scheme compat_handoff_box{{14, 0}, {7, 0}};    // before KV45MOD3 starts
inline constexpr Scheme compat_wait_box = both({7, 0});         // KV45MOD3's "Please Wait"
inline constexpr Scheme please_wait = both({23, 0});            // blinking "Please Wait"
inline constexpr Scheme compat_abandon_blank{{14, 1}, {0, 7}};  // KV45MOD3 given up
inline constexpr Scheme grey_on_black = both({7, 0});  // the module guard's message; left by D

// The farewell box: in colour from display class 3 on.
inline constexpr Pair exit_box_colour{15, 12};
inline constexpr Pair exit_box_mono{7, 0};

// The box of the comparison's output question, "Print Comparison to".
inline constexpr Scheme comparison_question_box = both({15, 0});

// Every entry above by its name, for the checks that must see each of them:
// a new entry belongs here too. `text` is false for a background alone and
// for the pairs no text is read in (the logo's bars, black on black).
struct PaletteEntry {
  const char* name;
  Scheme scheme;
  bool text = true;
};

inline constexpr PaletteEntry kEntries[] = {
    {"cyan_on_blue", cyan_on_blue},
    {"white_on_blue", white_on_blue},
    {"yellow_on_blue", yellow_on_blue},
    {"yellow_on_black", yellow_on_black},
    {"blue_background", blue_background, false},
    {"black_background", black_background, false},
    {"grey_on_blue", grey_on_blue},
    {"bright_white", bright_white},
    {"bright_letter", both(bright_letter)},
    {"yellow_text", yellow_text},
    {"chart_physical", chart_physical},
    {"chart_emotional", chart_emotional},
    {"chart_intellectual", chart_intellectual},
    {"black_on_grey", black_on_grey},
    {"white_on_green", white_on_green},
    {"white_on_red", white_on_red},
    {"white_on_black", white_on_black},
    {"blinking_failure", blinking_failure},
    {"white_on_green_title", white_on_green_title},
    {"green_on_blue", green_on_blue},
    {"black_on_black", black_on_black, false},
    {"blue_on_black", blue_on_black},
    {"blue_on_cyan", blue_on_cyan},
    {"black_on_cyan", black_on_cyan},
    {"blue_bars", blue_bars, false},
    {"version_text", version_text},
    {"blinking_mark", both(blinking_mark)},
    {"forecast_question_box", forecast_question_box},
    {"forecast_wait_box", forecast_wait_box},
    {"compat_handoff_box", compat_handoff_box},
    {"compat_wait_box", compat_wait_box},
    {"please_wait", please_wait},
    {"compat_abandon_blank", compat_abandon_blank},
    {"grey_on_black", grey_on_black},
    {"exit_box", {exit_box_colour, exit_box_mono}},
    {"comparison_question_box", comparison_question_box},
};

}  // namespace palette

}  // namespace kv
