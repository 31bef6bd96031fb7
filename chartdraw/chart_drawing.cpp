/*
 * Paints a chart onto a cairo context from back to front, so that what is drawn later covers what
 * was drawn earlier. The layout is worked out once, when the drawing object is built; it turns
 * days and cycle values into positions and decides whether the curves appear and how many marks
 * make a day worth showing. Lengths are multiplied by the layout's unit, so that one set of
 * numbers serves the different picture sizes. The steps share the painter's colour, font and
 * dashes, and so each sets what it needs before it draws. Labels compete for room in rows, and one
 * that finds none is left out.
 */
#include "chartdraw/chart_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chartdraw/chart_layout.h"
#include "chartdraw/painter.h"

namespace kv {

namespace {

// The screen's colours around the curves (VGA black, white, grey, dark grey).
constexpr uint32_t kText = 0xffffff;
constexpr uint32_t kMuted = 0xaaaaaa;
constexpr uint32_t kGrid = 0x555555;

constexpr std::array<const char*, 7> kWeekdayNames = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat"};

// 0 for Sunday: the Gregorian calendar's weekday of the day.
int weekday_of(const FeedDay& d) {
  static constexpr int kMonthShift[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  // January and February count as the end of the year before, so that a leap day comes last in the
  // counted year. The month must be 1 to 12, as it indexes the table; the feed reader refuses
  // others.
  const int y = d.month < 3 ? d.year - 1 : d.year;
  // For 1 January 2000, y is 1999 and the sum 1999 + 499 - 19 + 4 + 0 + 1 = 2484, which leaves 6
  // when divided by 7: Saturday. The second % 7 keeps the result from 0 to 6 even for a negative
  // sum.
  return ((y + y / 4 - y / 100 + y / 400 + kMonthShift[d.month - 1] + d.day) % 7 + 7) % 7;
}

constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The line styles that tell the curves apart without colour, by their order.
Stroke stroke_of(std::size_t cycle) {
  return cycle == 0 ? Stroke::solid : cycle == 1 ? Stroke::dashed : Stroke::dotted;
}

enum class MarkShape { up, down, diamond };

MarkShape shape_of(char kind) {
  // Whatever is neither + nor - becomes a diamond; from the feed reader that can only be *.
  return kind == '+' ? MarkShape::up : kind == '-' ? MarkShape::down : MarkShape::diamond;
}

// A critical-day mark of half-width r: its base (or middle) at y.
void mark_path(cairo_t* cr, MarkShape shape, double x, double y, double r) {
  // Only builds the path; the caller fills or strokes it. With r = 5 the tip of a triangle lies 9
  // from its base, and a diamond reaches 6.5 to each side of y.
  switch (shape) {
    case MarkShape::up:
      cairo_move_to(cr, x - r, y);
      cairo_line_to(cr, x + r, y);
      cairo_line_to(cr, x, y - 1.8 * r);
      break;
    case MarkShape::down:
      cairo_move_to(cr, x - r, y);
      cairo_line_to(cr, x + r, y);
      cairo_line_to(cr, x, y + 1.8 * r);
      break;
    case MarkShape::diamond:
      cairo_move_to(cr, x - r, y);
      cairo_line_to(cr, x, y - 1.3 * r);
      cairo_line_to(cr, x + r, y);
      cairo_line_to(cr, x, y + 1.3 * r);
      break;
  }
  cairo_close_path(cr);
}

// Meant to live for one drawing: it refers to the feed without copying it, so the feed must
// outlive it.
class ChartDrawing {
 public:
  ChartDrawing(cairo_t* cr, const ChartFeed& feed)
      : feed_(feed), l_(chart_layout(feed)), p_(cr, l_.unit), u_(l_.unit) {}

  // The order decides what stays visible: the zero line crosses over the curves, the marks sit on
  // the zero line, and the note with its backing comes after both.
  void draw() {
    p_.colour(kPictureBackground);
    cairo_paint(p_.cr());
    grid();
    special_days();
    start_day();
    if (l_.curves) curves();
    zero_line();
    critical_days();
    if (l_.curves) end_labels();
    note();
    heading();
    legend();
    day_axis();
  }

 private:
  const FeedCycle& cycle(std::size_t i) const { return feed_.cycles[i]; }
  // Here t counts days from the start of the first day: 0.5 is that day's middle and day_count()
  // the right edge of the plot.
  double value(std::size_t c, double t) const { return cycle_value_at(cycle(c), feed_.lived, t); }
  double zero() const { return l_.y_of(0); }
  int day_count() const { return int(feed_.days.size()); }

  void grid() const {
    p_.font(10);
    for (int percent : {100, 50, 0, -50, -100}) {
      const double y = l_.y_of(percent / 100.0);
      // The zero level gets its label here but no grid line, because zero_line() draws a thicker
      // one once the curves are down.
      if (percent != 0) {
        p_.colour(kGrid);
        p_.line(l_.plot.left, y, l_.plot.right, y, 1);
      }
      p_.colour(kMuted);
      std::string label = percent > 0 ? "+" : "";
      // A negative number brings its own minus sign, so only the plus has to be added: "+50 %",
      // "0", "-50 %".
      label += std::to_string(percent);
      if (percent != 0) label += " %";
      p_.text(l_.plot.left - 6 * u_, y + 3.5 * u_, label, Align::right);
    }
  }

  void zero_line() const {
    p_.colour(kMuted);
    p_.line(l_.plot.left, zero(), l_.plot.right, zero(), 1.5);
  }

  void curves() const {
    cairo_t* cr = p_.cr();
    cairo_save(cr);
    // The clip reaches 4 units past the top and bottom of the plot, or the curves would lose half
    // their thickness at +100 % and -100 %.
    cairo_rectangle(cr, l_.plot.left, l_.plot.top - 4 * u_, l_.plot.width(),
                    l_.plot.height() + 8 * u_);
    cairo_clip(cr);
    // About one sample a pixel. A picture of 960x540 has a plot 864 wide, so 30 days are drawn in
    // 864 steps of some 0.035 days each.
    const int steps = std::max(2, int(std::ceil(l_.plot.width())));
    for (std::size_t c = 0; c < feed_.cycles.size(); ++c) {
      for (int s = 0; s <= steps; ++s) {
        const double t = double(day_count()) * s / steps;
        // The path is empty after the clip and after each stroke, and cairo_line_to then acts as a
        // move. So the first sample starts a new curve instead of joining it to the one before.
        cairo_line_to(cr, l_.x_at(t), l_.y_of(value(c, t)));
      }
      p_.colour(cycle(c).rgb);
      p_.stroke_style(stroke_of(c));
      cairo_set_line_width(cr, curve_width());
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    }
    p_.plain_stroke();
    cairo_restore(cr);
  }

  // Thinner where the cycles crowd.
  double curve_width() const {
    // Needs at least one cycle, which the feed reader guarantees.
    int period = feed_.cycles.front().period;
    for (const FeedCycle& c : feed_.cycles) period = std::min(period, c.period);
    const double shortest = l_.day_width * period;
    // With a shortest period of 23 days on a plot 864 wide at unit 1, 180 days give 110 pixels a
    // cycle and the thicker line; 365 days give 54 and the thinner.
    return (shortest >= 80 * u_ ? 2.2 : 1.8) * u_;
  }

  // Each curve's letter beside its end, kept apart from the others.
  void end_labels() const {
    struct End {
      double y;
      std::size_t cycle;
    };
    // Sorted from the top down, each letter is pushed to at least 12 units below the one above it.
    // Ends at 100, 104 and 106 become 100, 112 and 124 at unit 1.
    std::vector<End> ends;
    for (std::size_t c = 0; c < feed_.cycles.size(); ++c)
      ends.push_back({l_.y_of(value(c, day_count())), c});
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) { return a.y < b.y; });
    const double gap = 12 * u_;
    for (std::size_t i = 1; i < ends.size(); ++i)
      ends[i].y = std::max(ends[i].y, ends[i - 1].y + gap);
    // If the lowest letter has been pushed below the plot, all move up by the same amount, which
    // keeps the gaps. With the bottom at 120, the 100, 112 and 124 become 96, 108 and 120.
    const double overflow = ends.back().y - l_.plot.bottom;
    if (overflow > 0)
      for (End& e : ends) e.y -= overflow;
    p_.font(12, true);
    for (const End& e : ends) {
      p_.colour(cycle(e.cycle).rgb);
      p_.text(l_.plot.right + 5 * u_, e.y + 4 * u_, std::string(1, cycle(e.cycle).letter));
    }
  }

  void start_day() const {
    const double x = l_.x_of_day(0);
    p_.colour(kText, 0.8);
    p_.dashes(2, 2);
    p_.line(x, l_.plot.top, x, l_.plot.bottom, 1);
    p_.plain_stroke();
    if (l_.curves)
      for (std::size_t c = 0; c < feed_.cycles.size(); ++c) {
        // The value at 0.5 belongs to the first day's middle, the same x as the dashed line, so
        // the dot lies on both the line and the curve.
        cairo_arc(p_.cr(), x, l_.y_of(value(c, 0.5)), 3.2 * u_, 0, 2 * std::numbers::pi);
        p_.colour(cycle(c).rgb);
        // Keeps the circle as the current path, so that the stroke below can ring it in the
        // background colour and set it off from the curves.
        cairo_fill_preserve(p_.cr());
        p_.colour(kPictureBackground);
        cairo_set_line_width(p_.cr(), 1 * u_);
        cairo_stroke(p_.cr());
      }
    p_.font(9);
    p_.colour(kText);
    p_.text(x + 3 * u_, l_.plot.bottom - 4 * u_, "start");
  }

  // Gives null for a letter without a cycle, and the callers then use the text colour. The pointer
  // leads into the feed's own list.
  const FeedCycle* cycle_lettered(char letter) const {
    for (const FeedCycle& c : feed_.cycles)
      if (c.letter == letter) return &c;
    return nullptr;
  }

  void critical_days() const {
    cairo_t* cr = p_.cr();
    // Just under half a day's width, so that marks on neighbouring days do not touch, but held to
    // 3 to 5.5 units. At unit 1, 120 days on 864 pixels give 7.2 * 0.45 = 3.24, while 30 days
    // would give 12.96 and are cut to 5.5.
    const double r = std::clamp(l_.day_width * 0.45, 3.0 * u_, 5.5 * u_);
    // Where the days crowd, the texts go in one row each side, smaller and
    // without their boxes, so that the curves still show through.
    const bool roomy = l_.day_width >= 8 * u_;
    LabelRows above(roomy ? 2 : 1, 4 * u_), below(roomy ? 2 : 1, 4 * u_);
    p_.font(roomy ? 10 : 9, roomy);
    for (int k = 0; k < day_count(); ++k) {
      const FeedDay& d = feed_.days[std::size_t(k)];
      if (mark_count(d) == 0 || mark_count(d) < l_.least_marks) continue;
      const double x = l_.x_of_day(k);
      // Diamonds must be known before any triangle is placed: they lie on the zero line itself,
      // and the triangles have to start beyond them.
      bool star = false;
      for (std::size_t m = 0; m < d.marks.size(); m += 2) star = star || d.marks[m + 1] == '*';
      // From here up and down hold the base of the next triangle on each side. With r = 5, unit 1,
      // a diamond and two + marks, the bases lie 7.5 and 17.5 above the zero line.
      double up = zero() - (star ? 1.3 * r + 1 * u_ : 0);
      double down = zero() + (star ? 1.3 * r + 1 * u_ : 0);
      std::string text_above, text_below;
      for (std::size_t m = 0; m < d.marks.size(); m += 2) {
        const FeedCycle* c = cycle_lettered(d.marks[m]);
        const MarkShape shape = shape_of(d.marks[m + 1]);
        double y = zero();
        // std::exchange hands out the present base and moves it past this triangle's tip plus one
        // unit, ready for the next mark on that side.
        if (shape == MarkShape::up) y = std::exchange(up, up - 1.8 * r - 1 * u_);
        if (shape == MarkShape::down) y = std::exchange(down, down + 1.8 * r + 1 * u_);
        mark_path(cr, shape, x, y, r);
        p_.colour(c ? c->rgb : kText);
        cairo_fill_preserve(cr);
        p_.colour(kPictureBackground);
        cairo_set_line_width(cr, 0.8 * u_);
        cairo_stroke(cr);
        // The * marks are written above, together with the + marks. Each takes two characters,
        // with a space between marks: the spacing that mark_label() counts on.
        std::string& text = shape == MarkShape::down ? text_below : text_above;
        if (!text.empty()) text += ' ';
        text.append(d.marks, m, 2);
      }
      // By now up and down lie past the outermost marks. The lower text starts further off,
      // because y is its baseline and the letters rise from it.
      mark_label(text_above, x, up - 2 * u_, -1, above, roomy);
      mark_label(text_below, x, down + 10 * u_, 1, below, roomy);
    }
  }

  // The marks' texts over (direction -1) or under (1) the marks, each in its
  // cycle's colour, in the first row that has room.
  void mark_label(const std::string& text, double x, double y, int direction, LabelRows& rows,
                  bool boxed) const {
    if (text.empty()) return;
    const double w = p_.width_of(text);
    const int row = rows.place(x - w / 2, x + w / 2);
    // With no row free the text is dropped, but the marks themselves are already drawn.
    if (row < 0) return;
    double at = x - w / 2;
    // Row 0 is nearest the marks, and a second row lies 12 units further out in the given
    // direction.
    const double baseline = y + direction * row * 12 * u_;
    if (boxed) p_.backing(at - 1 * u_, baseline - 9 * u_, w + 2 * u_, 12 * u_);
    // Steps over letter, sign and space: "A+ B*" is drawn as "A+ " and "B*". The space goes with
    // the piece before it, so its width counts in the advance.
    for (std::size_t i = 0; i < text.size(); i += 3) {
      const FeedCycle* c = cycle_lettered(text[i]);
      p_.colour(c ? c->rgb : kText);
      at += p_.text(at, baseline, text.substr(i, std::min<std::size_t>(3, text.size() - i)));
    }
  }

  void special_days() const {
    struct Special {
      int day;
      std::string text;
    };
    std::vector<Special> specials;
    for (int k = 0; k < day_count(); ++k) {
      const FeedDay& d = feed_.days[std::size_t(k)];
      if (d.specials.empty()) continue;
      std::string text;
      // Several occasions on one day share a single label, joined by a middle dot in UTF-8.
      for (const std::string& s : d.specials) text += (text.empty() ? "" : "  \xc2\xb7  ") + s;
      specials.push_back({k, text});
    }
    if (specials.empty()) return;
    // Every special day labelled when each keeps a label's thickness from
    // the next; otherwise fewer, well apart, and a text the picture has
    // shown already (each New Year's) not again.
    const double thickness = 14 * u_;
    // At 4.8 pixels a day and unit 1, special days 3 apart (14.4) still fit the 14 units, and
    // those 2 apart (9.6) do not. One pair too close is enough to switch the whole picture to the
    // sparser rule.
    bool all_fit = true;
    for (std::size_t i = 1; i < specials.size(); ++i)
      all_fit =
          all_fit && l_.x_of_day(specials[i].day) - l_.x_of_day(specials[i - 1].day) >= thickness;
    // The labels stand upright, so they are placed as spans of no width and the row's gap alone
    // keeps them apart.
    LabelRows rows(1, all_fit ? thickness : 48 * u_);
    // These views point into the texts in specials, which must not change while they are in use.
    std::vector<std::string_view> shown;
    for (const Special& s : specials) {
      const double x = l_.x_of_day(s.day);
      const bool repeated = std::find(shown.begin(), shown.end(), s.text) != shown.end();
      // The repeat is tested first, so that a text not shown again takes no room in the row. One
      // refused for lack of room is not recorded as shown, and may still appear on a later day.
      if ((repeated && !all_fit) || rows.place(x, x) < 0) continue;
      shown.push_back(s.text);
      p_.colour(kMuted, 0.8);
      p_.dashes(1, 2);
      p_.line(x, l_.plot.top, x, l_.plot.bottom, 1);
      p_.plain_stroke();
      vertical_label(s.text, x);
    }
  }

  // Reads top to bottom from the top of the plot, right of the day's line.
  void vertical_label(const std::string& text, double x) const {
    cairo_t* cr = p_.cr();
    const double top = l_.plot.top + 14 * u_;
    // Must come before the measuring below, which depends on the font it sets. The limit keeps the
    // label in the upper half of the plot.
    p_.fit(text, 10, l_.plot.height() / 2 - 20 * u_);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double w = p_.width_of(text);
    // Width and height change places, since the text is turned: its length runs downwards and its
    // line height across.
    p_.backing(x + 2 * u_, top - 2 * u_, fe.ascent + fe.descent + 2 * u_, w + 4 * u_);
    cairo_save(cr);
    // After the quarter turn the letters' tops point right and their descenders left, so the
    // baseline is moved right by the descent to keep the descenders clear of the day's line.
    cairo_translate(cr, x + 3 * u_ + fe.descent, top);
    cairo_rotate(cr, std::numbers::pi / 2);
    p_.colour(kText);
    p_.text(0, 0, text);
    cairo_restore(cr);
  }

  // What the picture leaves out at its size, said inside the plot.
  void note() const {
    std::string text;
    if (!l_.curves)
      text = "The curves of " + std::to_string(day_count()) +
             " days would merge into a band at this size: the critical days only";
    // Starts a sentence of its own when the curves are drawn, or continues the one about the
    // missing curves.
    if (l_.least_marks > 1)
      text += std::string(text.empty() ? "Critical days" : "; of them") +
              (l_.least_marks == 2 ? " only those on which two or three cycles are critical"
                                   : " only those on which all three cycles are critical");
    // Nothing to say when the curves are drawn and every critical day is marked.
    if (text.empty()) return;
    text += ".";
    // The text begins 40 units into the plot, so a limit 60 short of its width leaves 20 free on
    // the right.
    p_.fit(text, 10, l_.plot.width() - 60 * u_);
    const double w = p_.width_of(text);
    const double x = l_.plot.left + 40 * u_, y = l_.plot.bottom - 6 * u_;
    p_.backing(x - 3 * u_, y - 11 * u_, w + 6 * u_, 15 * u_);
    p_.colour(kMuted);
    p_.text(x, y, text);
  }

  void heading() const {
    const double margin = 12 * u_, room = feed_.width - 2 * margin;
    p_.colour(kText);
    p_.fit(feed_.title, 18, room, true);
    // At unit 1 the baselines of title, subtitle and legend lie at 29, 48 and 68, above the plot's
    // top at 82.
    p_.text(margin, margin + 17 * u_, feed_.title);
    p_.colour(kMuted);
    p_.fit(feed_.subtitle, 12, room);
    p_.text(margin, margin + 36 * u_, feed_.subtitle);
  }

  // The curves' line styles and names, and the marks; narrower as a whole
  // where the picture is narrow.
  void legend() const {
    const double room = feed_.width - l_.plot.left - 12 * u_;
    // The first pass only measures. If the row is 500 wide and the room 400, the second draws it
    // at scale 0.8.
    const double width = legend_row(1, false);
    legend_row(width > room ? room / width : 1, true);
  }

  // The width of the legend at `scale`, drawn when `draw`.
  double legend_row(double scale, bool draw) const {
    cairo_t* cr = p_.cr();
    // The scale k narrows the row and its marks, while y follows the picture's unit alone, so the
    // legend stays at its height.
    const double y = 12 * u_ + 56 * u_, k = scale * u_;
    double x = l_.plot.left;
    const auto entry_text = [&](const std::string& text, uint32_t rgb) {
      // The font is set when only measuring too, as the width depends on it. Both passes must
      // advance x alike, or the measured width would not match the drawn row.
      p_.font(11 * scale);
      p_.colour(rgb);
      const double w = draw ? p_.text(x, y, text) : p_.width_of(text);
      x += w + 16 * k;
    };
    for (std::size_t c = 0; c < feed_.cycles.size(); ++c) {
      if (draw) {
        p_.colour(cycle(c).rgb);
        p_.stroke_style(stroke_of(c));
        p_.line(x, y - 4 * u_, x + 26 * k, y - 4 * u_, 2.2);
        p_.plain_stroke();
      }
      x += 31 * k;
      entry_text(std::string(1, cycle(c).letter) + " " + cycle(c).name + ", " +
                     std::to_string(cycle(c).period) + " days",
                 cycle(c).rgb);
    }
    const double r = 4 * k;
    for (MarkShape shape : {MarkShape::up, MarkShape::diamond, MarkShape::down}) {
      // Sets the three shapes at about the same height: the up triangle stands on the baseline,
      // the down one hangs from 8 above it, and the diamond is centred 4 above.
      const double base = shape == MarkShape::up     ? y
                          : shape == MarkShape::down ? y - 8 * k
                                                     : y - 4 * k;
      if (draw) {
        mark_path(cr, shape, x + r, base, r);
        p_.colour(kText);
        cairo_fill(cr);
      }
      x += 2 * r + 3 * k;
    }
    entry_text("critical day: + up, * either way, - down", kText);
    // Takes off the gap that entry_text left after the last entry.
    return x - 16 * k - l_.plot.left;
  }

  void day_axis() const {
    const double s = l_.day_width, bottom = l_.plot.bottom;
    p_.colour(kMuted);
    p_.line(l_.plot.left, bottom, l_.plot.right, bottom, 1);
    if (s >= 4 * u_)
      for (int k = 0; k < day_count(); ++k)
        p_.line(l_.x_of_day(k), bottom, l_.x_of_day(k), bottom + 3 * u_, 1);
    // Draws the numbers and tells whether there are any, which decides how far down the month or
    // year row goes.
    const bool day_labels = day_numbers();
    const double row = bottom + (day_labels ? 28 : 14) * u_;
    // Months are named while an average one, 30.44 days, spans 24 units: up to about 1095 days on
    // a plot of 864 at unit 1.
    if (s * 30.44 >= 24 * u_)
      months(row, day_labels);
    else
      years(row);
  }

  // The day of the month under each day (with its weekday where there is
  // room, as in a week), or under every 2nd or 5th where they would crowd.
  // False when even that would crowd.
  bool day_numbers() const {
    const double s = l_.day_width;
    int step = 0;
    // The smallest step that gives 18 units a number wins. At unit 1, 28.8 pixels a day give step
    // 1, 9.6 give 2, 4.8 give 5, and 2.4 give none.
    for (int candidate : {1, 2, 5})
      if (s * candidate >= 18 * u_) {
        step = candidate;
        break;
      }
    if (step == 0) return false;
    p_.font(10);
    p_.colour(kMuted);
    const bool weekdays = s >= 60 * u_;
    LabelRows rows(1, 4 * u_);
    for (int k = 0; k < day_count(); ++k) {
      const FeedDay& d = feed_.days[std::size_t(k)];
      const int dom = d.day;
      // The 1st is tried whatever the step, so that a month's start can be read; the row then
      // drops a number too close to the one before.
      if (dom % step != 0 && dom != 1) continue;
      const std::string text = weekdays ? std::string(kWeekdayNames[std::size_t(weekday_of(d))]) +
                                              " " + std::to_string(dom)
                                        : std::to_string(dom);
      const double x = l_.x_of_day(k), w = p_.width_of(text);
      if (rows.place(x - w / 2, x + w / 2) >= 0) p_.text(x, bottom_row(14), text, Align::centre);
    }
    return true;
  }

  double bottom_row(double offset) const { return l_.plot.bottom + offset * u_; }

  // Runs of days that share a key (the month or the year), as first and
  // one-past-last day.
  template <typename Key>
  std::vector<std::pair<int, int>> runs(Key key) const {
    std::vector<std::pair<int, int>> out;
    // Compares each day with the one before it, so the days must be in order. 30 January to 2
    // February by month gives {0, 2} and {2, 4}.
    for (int k = 0; k < day_count(); ++k)
      if (k == 0 || key(feed_.days[std::size_t(k)]) != key(feed_.days[std::size_t(k - 1)]))
        out.push_back({k, k + 1});
      else
        out.back().second = k + 1;
    return out;
  }

  void boundary_tick(int day, double length) const {
    // The first run starts at the plot's left edge, where there is no boundary to mark.
    if (day == 0) return;
    const double x = l_.x_at(day);
    p_.colour(kMuted);
    p_.line(x, l_.plot.bottom, x, l_.plot.bottom + length * u_, 1);
  }

  void months(double row, bool day_labels) const {
    // The year is part of the key: December 2024 is 24300 and January 2025 is 24301.
    const auto month_runs = runs([](const FeedDay& d) { return d.year * 12 + d.month; });
    p_.font(11);
    bool year_shown = false;
    for (const auto& [first, end] : month_runs) {
      const FeedDay& d = feed_.days[std::size_t(first)];
      // With day numbers present the tick runs down past their row to the months.
      boundary_tick(first, day_labels ? 20 : 8);
      const double x0 = l_.x_at(first), x1 = l_.x_at(end), room = x1 - x0 - 4 * u_;
      std::string label = kMonthNames[std::size_t(d.month - 1)];
      const std::string with_year = label + " " + std::to_string(d.year);
      // The year goes with the first label that has room for it and with each January that has. If
      // a cut-off first month is too narrow, a later one takes it over.
      if ((!year_shown || d.month == 1) && p_.width_of(with_year) <= room) label = with_year;
      if (p_.width_of(label) > room) continue;
      year_shown = year_shown || label == with_year;
      p_.colour(kText);
      p_.text((x0 + x1) / 2, row, label, Align::centre);
    }
  }

  void years(double row) const {
    const auto year_runs = runs([](const FeedDay& d) { return d.year; });
    const double year_width = l_.day_width * 365.25;
    int step = 100;
    // On a plot of 864 at unit 1, 10000 days give 31.6 pixels a year and so a label every 2nd
    // year; 32767 days give 9.6 and every 5th.
    for (int candidate : {1, 2, 5, 10, 20, 50})
      if (year_width * candidate >= 40 * u_) {
        step = candidate;
        break;
      }
    p_.font(11);
    for (const auto& [first, end] : year_runs) {
      const int year = feed_.days[std::size_t(first)].year;
      const bool labelled = year % step == 0;
      if (year_width >= 3 * u_ || labelled) boundary_tick(first, labelled ? 8 : 4);
      if (!labelled) continue;
      const std::string text = std::to_string(year);
      // With each year labelled, the number is centred under its year; otherwise it stands at the
      // boundary where its year begins, as it may be wider than the year.
      const double x = step == 1 ? (l_.x_at(first) + l_.x_at(end)) / 2 : l_.x_at(first);
      const double w = p_.width_of(text);
      if (x - w / 2 < l_.plot.left - 20 * u_ || x + w / 2 > l_.plot.right + 20 * u_) continue;
      p_.colour(kText);
      p_.text(x, row, text, Align::centre);
    }
  }

  const ChartFeed& feed_;
  // Must stay declared before p_ and u_, which are initialised from its unit; members are
  // initialised in the order of declaration.
  ChartLayout l_;
  Painter p_;
  double u_;
};

}  // namespace

// The feed must hold at least one cycle and one day, as one from read_chart_feed() does: the
// layout divides by the number of days and takes the first cycle.
void draw_chart(cairo_t* cr, const ChartFeed& feed) {
  ChartDrawing(cr, feed).draw();
}

}  // namespace kv
